// `desktop_reverse_meeting`: a posted meeting taken back with everything it wrote, its audit row
// included, in one transaction; refusals store nothing.

#include <algorithm>

#include "host/closed_cycles.h"
#include "test_support.h"

namespace ferno::testing {
namespace {

// A group whose meeting fined A for coming late and B for missing it, with C present, D not there,
// and an earlier cycle "old" closed after a meeting was posted in it.
class MeetingReversal : public HostTest {
 protected:
  // The order matters: members and fine types go in before the meeting is posted, because its
  // entries name the members and its late and absent fines rest on the fine types. The group, the
  // user and the first cycle come from create_group, so their ids are read from the reply and the
  // snapshot.
  void SetUp() override {
    HostTest::SetUp();
    const Json login = create_group();
    workspace_id_ = login.at("workspaceId");
    user_id_ = login.at("userId");
    const Json stored = snapshot();
    organization_id_ = stored.at("organizations").at(0).at("id");
    const std::string cycle_id = stored.at("cycles").at(0).at("id");
    for (const char* id : {"A", "B", "C", "D"}) mutate(request("members", "insert", {{"id", id}, {"full_name", id}}));
    mutate(request("fine_types", "insert",
                   Json::array({{{"name", "Kuchelewa"}, {"automation_code", "late_meeting"}, {"default_amount", 2000}},
                                {{"name", "Kutokuja"}, {"automation_code", "absent_meeting"}, {"default_amount", 5000}}})));
    // A brings shares, savings and Jamii, B nothing, C only savings. That makes three attendance
    // rows, three share_transactions rows (two for A, one for C), one Jamii row and two fines, the
    // numbers the first test counts on.
    meeting_id_ = post(cycle_id, Json::array({entry("A", "late", 2, 5000, 1000), entry("B", "absent"), entry("C", "present", 0, 3000)}));
    // The cycle is active while its meeting is posted and is closed only afterwards, so the
    // closed_cycle refusal comes from the cycle's state and not from a meeting that was never
    // posted.
    mutate(request("cycles", "insert", {{"id", "old"}, {"name", "Mzunguko wa 2024"}, {"status", "active"}}));
    old_meeting_id_ = post("old", Json::array({entry("A", "present", 1)}));
    mutate(request("cycles", "update", {{"status", "closed"}}, eq("id", "old")));
  }

  // Amounts left out are sent as 0, and a zero amount leaves no share_transactions row: B's entry
  // adds none to the count in the first test.
  static Json entry(const std::string& member, const std::string& attendance, int shares = 0, int savings = 0, int jamii = 0) {
    return {{"member_id", member},       {"attendance_status", attendance}, {"share_count", shares},
            {"savings_amount", savings}, {"jamii_amount", jamii},           {"notes", ""}};
  }

  // Posts a meeting of `cycle_id`; answers its id.
  Json post(const std::string& cycle_id, const Json& entries) {
    // The new meeting is found by comparing whole rows with those from before the call. This holds
    // only while posting leaves the earlier meetings' rows untouched; a changed older row would be
    // taken for the new one.
    const Json before = records("meetings");
    ok("desktop_post_meeting_batch", {{"payload",
                                       {{"p_organization_id", organization_id_},
                                        {"p_cycle_id", cycle_id},
                                        {"p_meeting_date", "2025-03-01"},
                                        {"p_starts_at", nullptr},
                                        {"p_location", ""},
                                        {"p_cash_account_id", nullptr},
                                        {"p_entries", entries}}}});
    for (const Json& meeting : records("meetings")) {
      if (std::find(before.begin(), before.end(), meeting) == before.end()) return meeting.at("id");
    }
    // When no new row appeared the caller gets a null id, not an exception.
    return nullptr;
  }

  // Answers the outcome without demanding success, so tests of refusals can read its error. The id
  // is Json and not a string, so that a value such as 5 can be sent too.
  CommandOutcome reverse(const Json& meeting_id, const std::string& reason) {
    return call("desktop_reverse_meeting", {{"meeting_id", meeting_id}, {"reason", reason}});
  }

  // All tables at once: two equal snapshots show that a refused call changed no row the snapshot
  // returns, whichever table it belongs to.
  Json snapshot() { return ok("desktop_snapshot").at("records"); }

  std::string reference_of(const Json& meeting_id) { return row_by_id("meetings", meeting_id).at("reference"); }

  std::string workspace_id_;
  std::string user_id_;
  std::string organization_id_;
  Json meeting_id_;
  Json old_meeting_id_;
};

TEST_F(MeetingReversal, ReversesTheMeetingWithEverythingItWroteAndItsAuditRow) {
  const std::string reference = reference_of(meeting_id_);
  // Older fines carry no meeting id, so this text, built from the meeting's reference, is their
  // only tie to it. It must match the reason the host looks for exactly, or older-C would not be
  // reversed.
  const std::string fine_reason = "Mkutano " + reference;
  // Fines from before fines named their meeting: one of a member who was there, one of a member who
  // was not; a fine of the same member for something else; a single savings entry; and a Jamii row
  // of the meeting reversed on its own earlier.
  mutate(request("fines", "insert",
                 Json::array({{{"id", "older-C"}, {"member_id", "C"}, {"reason", fine_reason}, {"amount", 500}},
                              {{"id", "older-D"}, {"member_id", "D"}, {"reason", fine_reason}, {"amount", 500}},
                              {{"id", "noise-A"}, {"member_id", "A"}, {"reason", "Kelele"}, {"amount", 500}}})));
  mutate(request("share_transactions", "insert",
                 {{"id", "single"}, {"member_id", "A"}, {"amount", 7000}, {"kind", "savings"}, {"status", "posted"}}));
  // A's 1000 is the only Jamii amount in the meeting, so the first row is the one to reverse
  // beforehand.
  const Json jamii_id = meeting_rows("jamii_contributions", meeting_id_).at(0).at("id");
  mutate(request("jamii_contributions", "update", {{"status", "reversed"}, {"reversal_reason", "mapema"}}, eq("id", jamii_id)));
  // Still two after the inserts above: the hand-made fines do not count as rows of the meeting,
  // which is why older-C is fetched by its own id below.
  ASSERT_EQ(meeting_rows("fines", meeting_id_).size(), 2u);

  // The blanks around the reason are deliberate; the rows and the audit entry must hold the
  // trimmed text.
  const CommandOutcome outcome = reverse(meeting_id_, "  Mkutano uliwekwa mara mbili ");
  ASSERT_TRUE(outcome.ok) << outcome.error;
  EXPECT_TRUE(outcome.reply.is_null());

  // Gathers each row this call should have reversed. The Jamii row is left out because it keeps
  // the reason of its earlier reversal and is checked separately.
  std::vector<Json> reversed = {row_by_id("meetings", meeting_id_), row_by_id("fines", "older-C")};
  for (const char* table : {"meeting_attendance", "share_transactions", "fines"}) {
    const Json rows = meeting_rows(table, meeting_id_);
    // An empty table would pass the loop below unnoticed, so each one must have given rows.
    EXPECT_FALSE(rows.empty()) << table;
    reversed.insert(reversed.end(), rows.begin(), rows.end());
  }
  // The first 2 stands for the meeting itself and older-C, which makes 10 rows in total.
  EXPECT_EQ(reversed.size(), 2u + 3u + 3u + 2u);  // attendance of A, B, C; shares and savings; two fines
  for (const Json& row : reversed) {
    EXPECT_EQ(row.at("status"), "reversed") << row.dump();
    EXPECT_EQ(row.at("reversed_by"), user_id_) << row.dump();
    EXPECT_EQ(row.at("reversal_reason"), "Mkutano uliwekwa mara mbili") << row.dump();
    EXPECT_TRUE(row.at("reversed_at").is_string()) << row.dump();
  }
  // A row already reversed keeps its first reason; the later reversal must not overwrite it.
  EXPECT_EQ(row_by_id("jamii_contributions", jamii_id).at("reversal_reason"), "mapema");
  // These fines were inserted without a status, so the key's absence shows that the reversal did
  // not write to them.
  EXPECT_FALSE(row_by_id("fines", "older-D").contains("status"));
  EXPECT_FALSE(row_by_id("fines", "noise-A").contains("status"));
  EXPECT_EQ(row_by_id("share_transactions", "single").at("status"), "posted");

  const Json audit = records("audit_logs");
  // Exactly one row: neither the setup nor the mutations above left an audit row of their own.
  ASSERT_EQ(audit.size(), 1u);
  Json written = audit[0];
  // The id and the time differ on each run. With them removed the whole object can be compared, so
  // a surplus or missing key fails as well.
  written.erase("id");
  written.erase("created_at");
  EXPECT_EQ(written, Json({{"organization_id", organization_id_},
                           {"actor_id", user_id_},
                           {"action", "meeting.reversed"},
                           {"entity_type", "meetings"},
                           {"entity_id", meeting_id_},
                           {"reason", "Mkutano uliwekwa mara mbili"},
                           {"old_data", {{"status", "posted"}, {"reference", reference}}},
                           {"new_data", {{"status", "reversed"}}}}));
}

struct Refusal {
  const char* name;
  // Meeting ids exist only once SetUp has run, while the cases are built before that; hence the
  // placeholder words, resolved inside the test.
  Json meeting;  // "live", "reversed", "closed" (the closed cycle's), or the id sent as it is
  std::string reason;
  std::string text;
  // Lets GoogleTest print a failing case by its name instead of dumping the bytes of the struct.
  friend void PrintTo(const Refusal& c, std::ostream* out) { *out << c.name; }
};

class RefusedReversal : public MeetingReversal, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RefusedReversal, StoresNothing) {
  // Makes the "reversed" meeting in the same open cycle as the live one, so that being reversed
  // already is the only reason for its refusal.
  const Json reversed_id = post(row_by_id("meetings", meeting_id_).at("cycle_id"), Json::array({entry("C", "late")}));
  ASSERT_TRUE(reverse(reversed_id, "Ya kwanza").ok);
  // Taken after the first reversal, whose own changes and audit row therefore belong to the
  // expected state.
  const Json before = snapshot();
  const Json& meeting = GetParam().meeting;
  // Values other than the three words pass through unchanged: "haipo" is an id no meeting has, and
  // 5 is not a string at all. Both get the same answer.
  const Json meeting_id = meeting == "live" ? meeting_id_ : meeting == "reversed" ? reversed_id : meeting == "closed" ? old_meeting_id_ : meeting;
  EXPECT_EQ(reverse(meeting_id, GetParam().reason).error, GetParam().text);
  EXPECT_EQ(snapshot(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedReversal,
    ::testing::Values(Refusal{"blank_reason", "live", " \t ", "Andika sababu."},
                      Refusal{"empty_reason", "live", "", "Andika sababu."},
                      Refusal{"reversed", "reversed", "Tena", "Mkutano huu umeshabatilishwa; hauwezi kurekebishwa."},
                      Refusal{"missing", "haipo", "Tena", "Mkutano unaorekebishwa haupo kwenye kikundi hiki."},
                      Refusal{"not_an_id", 5, "Tena", "Mkutano unaorekebishwa haupo kwenye kikundi hiki."},
                      Refusal{"closed_cycle", "closed", "Tena", std::string(kClosedCycleText)}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

TEST_F(MeetingReversal, AFailedAuditRowLeavesTheMeetingAsItWas) {
  const Json before = snapshot();
  // The trigger is stored in the database file, so it also acts on the host's connection. It stops
  // only the audit insert, which leaves the changes to the meeting's rows to be rolled back.
  Connection connection = open_workspace_db(workspace_id_);
  run_sql(connection, "CREATE TRIGGER refuse BEFORE INSERT ON records WHEN NEW.table_name = 'audit_logs' "
                      "BEGIN SELECT RAISE(ABORT, 'imezuiwa'); END");
  EXPECT_EQ(reverse(meeting_id_, "Mara mbili").error, "Rekodi haijahifadhiwa: imezuiwa");
  EXPECT_EQ(snapshot(), before);
}

TEST_F(MeetingReversal, NeedsASignedInUser) {
  ok("desktop_logout");
  EXPECT_EQ(reverse(meeting_id_, "Mara mbili").error, "Kikao chako kimeisha. Ingia tena.");
  // The session is restored before the rows are read, and the missing audit row shows that the
  // refused call recorded nothing either.
  ok("desktop_login", {{"workspaceId", workspace_id_}});
  EXPECT_EQ(row_by_id("meetings", meeting_id_).at("status"), "posted");
  EXPECT_EQ(records("audit_logs"), Json::array());
}

}  // namespace
}  // namespace ferno::testing
