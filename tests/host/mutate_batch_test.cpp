// `desktop_mutate_batch`: a list of table requests stored in one transaction, all or none; and
// audit rows, which may be added but never changed.

#include "host/record_service.h"
#include "test_support.h"

namespace ferno::testing {
namespace {

// Fixture for batches run in a fresh group. Tests compare stored() before and after a call to show
// that a failed batch left nothing behind, and use mutate and mutate_batch to set a request on its
// own against the same request in a list.
class MutateBatch : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    create_group();
  }

  // Every stored row, as the snapshot returns them.
  Json stored() { return ok("desktop_snapshot").at("records"); }

  static Json member(const std::string& id, const std::string& name) { return {{"id", id}, {"full_name", name}}; }
};

TEST_F(MutateBatch, StoresEveryRequestAndRepliesWithEachRequestsDataInOrder) {
  // The four requests cover the reply shapes: select with single gives an object, no select gives
  // null, select without single gives a list even for one row, and a single query gives an object.
  const Json replies = mutate_batch(Json::array({
      request("members", "insert", member("m1", "Asha"), Json::array(), true, true),
      request("audit_logs", "insert", {{"id", "a1"}, {"action", "member.created"}, {"entity_id", "m1"}}),
      request("members", "update", {{"phone", "0711"}}, eq("id", "m1"), true),
      request("members", "query", nullptr, eq("id", "m1"), false, true),
  }));
  ASSERT_EQ(replies.size(), 4u);
  EXPECT_EQ(replies[0].at("id"), "m1");
  EXPECT_TRUE(replies[0].at("created_at").is_string());
  EXPECT_TRUE(replies[1].is_null());  // a write without selection
  ASSERT_EQ(replies[2].size(), 1u);
  EXPECT_EQ(replies[2][0].at("phone"), "0711");
  // The query runs after the update in the same batch, so it must already see the new phone
  // number.
  EXPECT_EQ(replies[3], replies[2][0]);

  EXPECT_EQ(records("members"), Json::array({replies[3]}));
  const Json audit = records("audit_logs");
  ASSERT_FALSE(audit.empty());
  EXPECT_EQ(audit.back().at("action"), "member.created");
}

// The same query is sent three times. It finds no rows, then m1 and m2 after the insert, then only
// m1, because the update gave m2 another name. Were the queries answered before or after the
// writes, the three replies would be alike.
TEST_F(MutateBatch, QueriesSeeTheBatchAsItStandsAtTheirTurn) {
  const Json query = request("members", "query", nullptr, eq("full_name", "Neema"));
  const Json replies = mutate_batch(Json::array({
      query,
      request("members", "insert", Json::array({member("m1", "Neema"), member("m2", "Neema")})),
      query,
      request("members", "update", {{"full_name", "Neema Juma"}}, eq("id", "m2")),
      query,
  }));
  ASSERT_EQ(replies.size(), 5u);
  EXPECT_EQ(replies[0], Json::array());
  EXPECT_EQ(replies[2].size(), 2u);
  ASSERT_EQ(replies[4].size(), 1u);
  EXPECT_EQ(replies[4][0].at("id"), "m1");
}

// The array form gives the fields by position: table, action, payload, filters, select, single and
// conflict columns. The upsert names "id" as its conflict column, so it finds the m1 inserted just
// before it and replaces it, leaving one member.
TEST_F(MutateBatch, ElementsMayComeInTheArrayForm) {
  const Json replies = mutate_batch(Json::array({
      Json::array({"members", "insert", member("m1", "Asha"), Json::array(), true, true, nullptr}),
      Json::array({"members", "upsert", member("m1", "Asha Juma"), Json::array(), true, true, "id"}),
  }));
  EXPECT_EQ(replies.at(1).at("full_name"), "Asha Juma");
  EXPECT_EQ(records("members").size(), 1u);
}

struct FailingCase {
  const char* name;
  Json request;
  std::string error;
  bool fails_alone;  // whether `desktop_mutate` refuses the same request on its own
  friend void PrintTo(const FailingCase& c, std::ostream* out) { *out << c.name; }
};

// Each case starts from its own fresh group, so ids such as m1 can be used again without clashing.
class FailingRequest : public MutateBatch, public ::testing::WithParamInterface<FailingCase> {};

// Earlier writes of the batch are undone and the reply is the failing request's own text;
// requests after it do not run.
TEST_P(FailingRequest, LeavesNothingStoredAndAnswersItsText) {
  const Json before = stored();
  // Three good writes come before the failing request: a new row, an update without filters that
  // reaches the group's existing cycle, and an audit row. Undoing them therefore covers both added
  // and changed rows. The last request would leave m9 behind if the batch went on.
  const Json requests = Json::array({
      request("members", "insert", member("m1", "Asha")),
      request("cycles", "update", {{"share_price", 1}}),
      request("audit_logs", "insert", {{"action", "member.created"}}),
      GetParam().request,
      request("members", "insert", member("m9", "Baadaye")),
  });
  EXPECT_EQ(mutate_batch_error(requests), GetParam().error);
  EXPECT_EQ(stored(), before);
  // Runs after the comparison with the earlier state. The same_id case is left out here because m1
  // exists only inside the batch; sent alone, that insert would succeed.
  if (GetParam().fails_alone) EXPECT_EQ(mutate_error(GetParam().request), GetParam().error);
}

// The request helper is qualified because these values are built outside the fixture. In the "row"
// case a good object comes before the bad element, so one bad row is enough to refuse the whole
// request.
INSTANTIATE_TEST_SUITE_P(
    Cases, FailingRequest,
    ::testing::Values(
        FailingCase{"table", HostTest::request("contribution_types", "query"), "Aina hii ya rekodi hairuhusiwi.", true},
        FailingCase{"action", HostTest::request("members", "delete"), "Kitendo hiki hakiruhusiwi.", true},
        FailingCase{"row", HostTest::request("members", "insert", Json::array({{{"a", 1}}, "x"})), "Rekodi si halali.",
                    true},
        FailingCase{"patch", HostTest::request("members", "update", Json::array({1})), "Mabadiliko si halali.", true},
        FailingCase{"same_id", HostTest::request("members", "insert", {{"id", "m1"}}),
                    "Rekodi haijahifadhiwa: UNIQUE constraint failed: records.table_name, records.id", false},
        FailingCase{"audit_update", HostTest::request("audit_logs", "update", {{"action", "x"}}),
                    "Kumbukumbu za ukaguzi haziwezi kubadilishwa.", true},
        FailingCase{"audit_upsert", HostTest::request("audit_logs", "upsert", {{"action", "x"}}),
                    "Kumbukumbu za ukaguzi haziwezi kubadilishwa.", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MutateBatch, AnEmptyListStoresNothing) {
  const Json before = stored();
  EXPECT_EQ(mutate_batch(Json::array()), Json::array());
  EXPECT_EQ(stored(), before);
}

// Tests both sides of the limit: a list of exactly kMaxBatchRequests is stored in full, and one
// request more is refused before anything is kept.
TEST_F(MutateBatch, ListsLongerThanTheLimitAreRefusedWhole) {
  Json requests = Json::array();
  for (std::size_t i = 0; i < kMaxBatchRequests; ++i) {
    requests.push_back(request("members", "insert", {{"full_name", "M" + std::to_string(i)}}));
  }
  EXPECT_EQ(mutate_batch(requests).size(), kMaxBatchRequests);
  EXPECT_EQ(records("members").size(), kMaxBatchRequests);

  requests.push_back(request("members", "insert", {{"full_name", "Mmoja zaidi"}}));
  // Taken with the full batch already stored, so the refusal must leave those members in place and
  // add none.
  const Json before = stored();
  EXPECT_EQ(mutate_batch_error(requests), "Maombi ni mengi mno kwa mara moja: yasizidi 10000.");
  EXPECT_EQ(stored(), before);
}

TEST_F(MutateBatch, NeedsASession) {
  ok("desktop_logout");
  // Even an empty list, which has nothing to store, is refused without a session.
  EXPECT_EQ(mutate_batch_error(Json::array()), "Kikao chako kimeisha. Ingia tena.");
}

TEST_F(MutateBatch, AuditRowsMayBeAddedButNeverChanged) {
  mutate(request("audit_logs", "insert", {{"id", "a1"}, {"action", "member.created"}}));
  const Json audit = records("audit_logs");
  // The refusal depends on the action and not on what it would touch: one update matches no row,
  // and the upsert of a2 would only add one, yet both are refused like the changes to a1.
  const Json changes[] = {
      request("audit_logs", "update", {{"action", "member.deleted"}}, eq("id", "a1")),
      request("audit_logs", "update", {{"action", "member.deleted"}}, eq("id", "hakuna")),
      request("audit_logs", "upsert", {{"id", "a1"}, {"action", "member.deleted"}}),
      request("audit_logs", "upsert", {{"id", "a2"}, {"action", "member.deleted"}}),
  };
  for (const Json& change : changes) {
    EXPECT_EQ(mutate_error(change), "Kumbukumbu za ukaguzi haziwezi kubadilishwa.") << change.dump();
    // The batch path must refuse with the same text as the single request, or a list of one would
    // be a way round the rule.
    EXPECT_EQ(mutate_batch_error(Json::array({change})), "Kumbukumbu za ukaguzi haziwezi kubadilishwa.");
  }
  EXPECT_EQ(records("audit_logs"), audit);
  EXPECT_EQ(mutate(request("audit_logs", "query", nullptr, eq("id", "a1"), false, true)).at("action"),
            "member.created");
}

}  // namespace
}  // namespace ferno::testing
