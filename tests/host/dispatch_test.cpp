// The command table and argument decoding, through `dispatch`.

#include "test_support.h"

namespace ferno::testing {
namespace {

class Dispatch : public HostTest {};

TEST_F(Dispatch, UnknownCommandIsRefusedWithoutRunning) {
  const CommandOutcome outcome = call("desktop_delete");
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.error, "command desktop_delete not found");
  // The data directory does not exist at this point, so an unknown name must be turned away before
  // anything creates the store.
  EXPECT_FALSE(std::filesystem::exists(data_dir()));
}

struct DecodeCase {
  const char* command;
  // Raw JSON text, since some cases need repeated keys or broken syntax, which a parsed value
  // could not carry.
  const char* arguments;
  // Compared as a whole, so a change of wording, quoting or punctuation in the decoder fails the
  // case.
  const char* error;
  friend void PrintTo(const DecodeCase& c, std::ostream* out) { *out << c.command << " " << c.arguments; }
};

// HostTest already brings the GoogleTest base class. WithParamInterface adds only the parameter,
// where TestWithParam would bring in that base a second time.
class ArgumentDecoding : public HostTest, public ::testing::WithParamInterface<DecodeCase> {};

TEST_P(ArgumentDecoding, NamesCommandArgumentAndReason) {
  // The text goes in unparsed, so the command's own decoding meets the repeated key or the syntax
  // error. For {"workspaceId":"a","workspaceId":"b"} it must report the duplicate and not pick one
  // of the values.
  const CommandOutcome outcome = call_text(GetParam().command, GetParam().arguments);
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.error, GetParam().error);
  // Decoding has to finish before the command opens or creates anything, so that a refused call
  // leaves no trace on disk.
  EXPECT_FALSE(std::filesystem::exists(data_dir())) << "a refused call touched the data directory";
}

// Faults deep inside an argument are reported under that argument: a filter without its operator
// is charged to request. If the text doesn't parse or isn't a map, no argument is named. In object
// form payload must be present even when null, while onConflict may be left out. In array form the
// length is checked first, so five elements are refused as length 5 instead of 7. Columns count
// from 1: in {"workspaceId":"a",} the closing brace is character 20.
INSTANTIATE_TEST_SUITE_P(
    Refusals, ArgumentDecoding,
    ::testing::Values(
        DecodeCase{"desktop_login", "{}",
                   "invalid args `workspaceId` for command `desktop_login`: missing field `workspaceId`"},
        DecodeCase{
            "desktop_login", R"({"workspaceId":5})",
            "invalid args `workspaceId` for command `desktop_login`: invalid type: integer `5`, expected a string"},
        DecodeCase{"desktop_login", R"({"workspaceId":"a","workspaceId":"b"})",
                   "invalid args `workspaceId` for command `desktop_login`: duplicate field `workspaceId`"},
        DecodeCase{"desktop_create_workspace", R"({"organizationName":"Upendo","email":"a@b"})",
                   "invalid args `phone` for command `desktop_create_workspace`: missing field `phone`"},
        DecodeCase{"desktop_create_workspace", R"({"organizationName":null,"email":"a@b","phone":"1"})",
                   "invalid args `organizationName` for command `desktop_create_workspace`: invalid type: null, "
                   "expected a string"},
        DecodeCase{"desktop_post_meeting_batch", "{}",
                   "invalid args `payload` for command `desktop_post_meeting_batch`: missing field `payload`"},
        DecodeCase{"desktop_post_meeting_batch", R"({"payload":{"p_entries":[{"a":1,"a":1}]}})",
                   "invalid args `payload` for command `desktop_post_meeting_batch`: duplicate field `a`"},
        DecodeCase{"desktop_mutate", "{}",
                   "invalid args `request` for command `desktop_mutate`: missing field `request`"},
        DecodeCase{"desktop_mutate", R"({"request":"members"})",
                   "invalid args `request` for command `desktop_mutate`: invalid type: string \"members\", expected "
                   "struct MutationRequest"},
        DecodeCase{"desktop_mutate",
                   R"({"request":{"table":"members","action":"query","payload":null,"select":false,"single":false}})",
                   "invalid args `request` for command `desktop_mutate`: missing field `filters`"},
        DecodeCase{"desktop_mutate",
                   R"({"request":{"table":"members","action":"query","filters":[],"select":false,"single":false}})",
                   "invalid args `request` for command `desktop_mutate`: missing field `payload`"},
        DecodeCase{"desktop_mutate",
                   R"({"request":{"table":"members","action":"query","payload":null,"filters":[],"single":false}})",
                   "invalid args `request` for command `desktop_mutate`: missing field `select`"},
        DecodeCase{"desktop_mutate",
                   R"({"request":{"table":"members","action":"query","payload":null,"filters":[],"select":false}})",
                   "invalid args `request` for command `desktop_mutate`: missing field `single`"},
        DecodeCase{"desktop_mutate",
                   R"({"request":{"action":"query","payload":null,"filters":[],"select":false,"single":false}})",
                   "invalid args `request` for command `desktop_mutate`: missing field `table`"},
        DecodeCase{
            "desktop_mutate",
            R"({"request":{"table":"members","action":"query")"
            R"(,"payload":null,"filters":[],"select":"yes","single":false}})",
            "invalid args `request` for command `desktop_mutate`: invalid type: string \"yes\", expected a boolean"},
        DecodeCase{"desktop_mutate",
                   R"({"request":{"table":"members","action":"query")"
                   R"(,"payload":null,"filters":{},"select":false,"single":false}})",
                   "invalid args `request` for command `desktop_mutate`: invalid type: map, expected a sequence"},
        DecodeCase{
            "desktop_mutate",
            R"({"request":{"table":"members","action":3.5,"payload":null,"filters":[],"select":false,"single":false}})",
            "invalid args `request` for command `desktop_mutate`: invalid type: floating point `3.5`, expected a "
            "string"},
        DecodeCase{
            "desktop_mutate",
            R"({"request":{"table":"members","action":"upsert")"
            R"(,"payload":null,"filters":[],"select":false,"single":false,"onConflict":true}})",
            "invalid args `request` for command `desktop_mutate`: invalid type: boolean `true`, expected a string"},
        DecodeCase{"desktop_mutate",
                   R"({"request":{"table":"members","table":"fines","action":"query")"
                   R"(,"payload":null,"filters":[],"select":false,"single":false}})",
                   "invalid args `request` for command `desktop_mutate`: duplicate field `table`"},
        DecodeCase{"desktop_mutate",
                   R"({"request":{"table":"members","action":"query")"
                   R"(,"payload":null,"filters":[{"column":"id","value":1}],"select":false,"single":false}})",
                   "invalid args `request` for command `desktop_mutate`: missing field `operator`"},
        DecodeCase{
            "desktop_mutate",
            R"({"request":{"table":"members","action":"query")"
            R"(,"payload":null,"filters":[{"column":"id","operator":"eq","value":1,"value":2}])"
            R"(,"select":false,"single":false}})",
            "invalid args `request` for command `desktop_mutate`: duplicate field `value`"},
        DecodeCase{"desktop_mutate",
                   R"({"request":{"table":"members","action":"query")"
                   R"(,"payload":null,"filters":["id"],"select":false,"single":false}})",
                   "invalid args `request` for command `desktop_mutate`: invalid type: string \"id\", expected struct "
                   "RecordFilter"},
        DecodeCase{
            "desktop_mutate",
            R"({"request":{"table":"members","action":"query")"
            R"(,"payload":null,"filters":[["id","eq"]],"select":false,"single":false}})",
            "invalid args `request` for command `desktop_mutate`: invalid length 2, expected struct RecordFilter with "
            "3 elements"},
        DecodeCase{"desktop_mutate", R"({"request":["members","query",null,[],false]})",
                   "invalid args `request` for command `desktop_mutate`: invalid length 5, expected struct "
                   "MutationRequest with 7 elements"},
        DecodeCase{
            "desktop_mutate", R"({"request":["members","query",null,[],false,"no",null]})",
            "invalid args `request` for command `desktop_mutate`: invalid type: string \"no\", expected a boolean"},
        DecodeCase{"desktop_mutate_batch", "{}",
                   "invalid args `requests` for command `desktop_mutate_batch`: missing field `requests`"},
        DecodeCase{"desktop_mutate_batch", R"({"requests":{}})",
                   "invalid args `requests` for command `desktop_mutate_batch`: invalid type: map, expected a sequence"},
        DecodeCase{"desktop_mutate_batch",
                   R"({"requests":[{"table":"members","action":"query","payload":null,"filters":[])"
                   R"(,"select":false,"single":false},{"table":"members"}]})",
                   "invalid args `requests` for command `desktop_mutate_batch`: missing field `action`"},
        DecodeCase{"desktop_mutate_batch",
                   R"({"requests":[["members","query",null,[],false,false,null],)"
                   R"({"table":"members","action":"query","payload":null,"filters":[],"select":false,"single":false)"
                   R"(,"single":true}]})",
                   "invalid args `requests` for command `desktop_mutate_batch`: duplicate field `single`"},
        DecodeCase{"desktop_snapshot", "[]",
                   "invalid args for command `desktop_snapshot`: invalid type: sequence, expected a map"},
        DecodeCase{"desktop_logout", "",
                   "invalid args for command `desktop_logout`: parse error at line 1, column 1: "
                   "syntax error while parsing value - unexpected end of input; expected '[', '{', or a literal"},
        DecodeCase{
            "desktop_login", R"({"workspaceId":"a",})",
            "invalid args for command `desktop_login`: parse error at line 1, column 20: syntax error while parsing "
            "object key - unexpected '}'; expected string literal"}));

TEST_F(Dispatch, SessionIsUntouchedByARefusedLogin) {
  // Creating a group also signs in to it, which gives the refused login a session it could damage.
  const Json created = create_group();
  // The empty object fails on the missing workspaceId, so the login never gets as far as changing
  // the session.
  EXPECT_FALSE(call("desktop_login", Json::object()).ok);
  // The snapshot works without a workspace argument, so the id it returns shows which group the
  // session still holds.
  EXPECT_EQ(ok("desktop_snapshot").at("workspaceId"), created.at("workspaceId"));
}

// Unknown keys are tried at each level: note in a filter, limit in the request, unused beside the
// request, and anything for a command called without arguments elsewhere.
TEST_F(Dispatch, ExtraKeysAreIgnoredEverywhere) {
  create_group();
  const Json reply =
      ok("desktop_mutate",
         {{"request",
           {{"table", "fine_types"},
            {"action", "query"},
            {"payload", nullptr},
            {"filters", {{{"column", "default_amount"}, {"operator", "eq"}, {"value", 5000}, {"note", "extra"}}}},
            {"select", false},
            {"single", false},
            {"limit", 1}}},
          {"unused", true}});
  // Two of the new group's fine types have a default amount of 5000. If limit were obeyed, only
  // one row would come back, so the count shows that the key is skipped and not merely tolerated.
  EXPECT_EQ(reply.at("data").size(), 2u);
  EXPECT_TRUE(ok("desktop_bootstrap", {{"anything", 1}}).is_object());
}

// In array form the position replaces the key. A request is table, action, payload, filters,
// select, single and onConflict, and a filter is column, operator and value. Changing the order of
// these fields would silently change the meaning of such calls.
TEST_F(Dispatch, ArrayFormsOfRequestAndFilterAreAccepted) {
  create_group();
  // All seven places are filled, with null standing for the payload and for onConflict, because a
  // shorter array is refused for its length.
  const Json as_arrays = ok(
      "desktop_mutate", {{"request", Json::array({"fine_types", "query", nullptr,
                                                  Json::array({Json::array({"automation_code", "eq", "late_meeting"})}),
                                                  false, true, nullptr})}});
  // The sixth element, single, is true, so data is the record itself and name can be read without
  // an index.
  EXPECT_EQ(as_arrays.at("data").at("name"), "Kuchelewa mkutano");
}

TEST_F(Dispatch, NullOnConflictMeansId) {
  create_group();
  Json upsert = request("members", "upsert", {{"id", "m1"}, {"full_name", "Asha"}}, Json::array(), true, true);
  // The key is set to null on purpose and not left out. Null has to be accepted like an absent
  // key, whereas another type such as a boolean is refused.
  upsert["onConflict"] = nullptr;
  // No member exists yet, so the first upsert inserts m1.
  mutate(upsert);
  // Only the name changes. The id stays m1, so the second upsert meets the stored row and must
  // update it.
  upsert["payload"]["full_name"] = "Asha Juma";
  EXPECT_EQ(mutate(upsert).at("full_name"), "Asha Juma");
  // One row proves that the conflict was found by id. With another conflict column, the changed
  // name could have led to a second row or an error.
  EXPECT_EQ(records("members").size(), 1u);
}

TEST_F(Dispatch, ReplyOfACommandWithoutResultIsNull) {
  // No group is created in this test, so signing out must also succeed when nobody is signed in.
  const CommandOutcome outcome = call("desktop_logout");
  EXPECT_TRUE(outcome.ok);
  // A command with nothing to return still gives a well-formed reply, JSON null. Callers therefore
  // tell success from failure by ok and not by whether the reply holds a value.
  EXPECT_TRUE(outcome.reply.is_null());
  EXPECT_TRUE(outcome.error.empty());
}

}  // namespace
}  // namespace ferno::testing
