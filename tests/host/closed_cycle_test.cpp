// Closed saving cycles: no table write or meeting posting may add or change a row of one,
// while the transaction that closes a cycle still writes its last rows into it.

#include "host/closed_cycles.h"
#include "test_support.h"

namespace ferno::testing {
namespace {

// Drives the host's write commands against a group whose earlier cycle is already closed and
// checks which writes are turned away. The fixture fills cycle "old" while it is still active and
// closes it as its last step, so the tests begin with rows inside a closed cycle. Refused writes
// are compared with one fixed text, and snapshots taken before and after show that nothing was
// stored. Other tests cover writes that must still pass, the batch that closes a cycle, meetings,
// unreadable cycle rows and two money tables.
const std::string kClosed(kClosedCycleText);

// A group with its seeded cycle still running, a draft cycle "x", and an earlier cycle "old" that
// was closed after a loan, a fine and a meeting of member "A" were recorded in it.
class ClosedCycle : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    workspace_id_ = create_group().at("workspaceId");
    // Taken before any insert, so index 0 can only be the organization and the cycle that creating
    // the group stored.
    const Json records = stored();
    organization_id_ = records.at("organizations").at(0).at("id");
    open_id_ = records.at("cycles").at(0).at("id");
    mutate(request("members", "insert", {{"id", "A"}, {"full_name", "Amina"}}));
    // Starts as active because the loan, fine and meeting below must be accepted into it first.
    mutate(request("cycles", "insert", {{"id", "old"}, {"name", "Mzunguko wa 2024"}, {"status", "active"}}));
    mutate(request("cycles", "insert", {{"id", "x"}, {"name", "Mzunguko mwingine"}, {"status", "draft"}}));
    mutate(request("loans", "insert", {{"id", "loan-old"}, {"cycle_id", "old"}, {"status", "active"}}));
    mutate(request("fines", "insert", {{"id", "fine-old"}, {"cycle_id", "old"}, {"amount", 5000}}));
    mutate(request("loans", "insert", {{"id", "loan-open"}, {"cycle_id", open_id_}, {"status", "active"}}));
    const CommandOutcome posted = post(meeting("old", Json::array({entry("A", 2)})));
    // A fatal failure leaves SetUp here, so the lookup of the first meeting below never runs on a
    // missing row.
    ASSERT_TRUE(posted.ok) << posted.error;
    // The local `records` hides the fixture method of the same name, hence `this->`.
    old_meeting_id_ = this->records("meetings").at(0).at("id");
    // Has to stay last: once "old" is closed, the inserts and the meeting above would be refused.
    mutate(request("cycles", "update", {{"status", "closed"}}, eq("id", "old")));
  }

  // Asks without a scope, so rows of closed cycles are included. Comparing two of these results
  // therefore also reveals a change inside "old".
  Json stored() { return ok("desktop_snapshot").at("records"); }

  Json meeting(const Json& cycle_id, const Json& entries) const {
    return {{"p_organization_id", organization_id_},
            {"p_cycle_id", cycle_id},
            {"p_meeting_date", "2025-03-01"},
            {"p_starts_at", nullptr},
            {"p_location", ""},
            {"p_cash_account_id", nullptr},
            {"p_entries", entries}};
  }
  // Only the member and the share count vary; the savings amount stays 1000 whatever the number of
  // shares.
  static Json entry(const std::string& member, int shares) {
    return {{"member_id", member},   {"attendance_status", "present"}, {"share_count", shares},
            {"savings_amount", 1000}, {"jamii_amount", 0},             {"notes", ""}};
  }
  // Hands back the outcome unchecked, so a test can expect either success or a given error.
  CommandOutcome post(const Json& payload) { return call("desktop_post_meeting_batch", {{"payload", payload}}); }

  std::string workspace_id_;
  std::string organization_id_;
  std::string open_id_;
  Json old_meeting_id_;
};

struct Refusal {
  const char* name;
  Json request;
  // GoogleTest finds this by argument-dependent lookup and prints the case name in place of the
  // raw bytes of the struct.
  friend void PrintTo(const Refusal& c, std::ostream* out) { *out << c.name; }
};

class RefusedWrite : public ClosedCycle, public ::testing::WithParamInterface<Refusal> {};

// Refused alone and inside a batch, whose earlier writes are then undone too.
TEST_P(RefusedWrite, AnswersTheClosedTextAndStoresNothing) {
  const Json before = stored();
  EXPECT_EQ(mutate_error(GetParam().request), kClosed);
  EXPECT_EQ(stored(), before);

  // The refused request stands third of four. The member and the repayment before it are
  // acceptable on their own, so an unchanged snapshot proves they were rolled back, and "m2" must
  // not be stored either.
  const Json requests = Json::array({
      request("members", "insert", {{"id", "m1"}, {"full_name", "Asha"}}),
      request("repayments", "insert", {{"loan_id", "loan-open"}, {"cycle_id", open_id_}, {"amount", 1000}}),
      GetParam().request,
      request("members", "insert", {{"id", "m2"}, {"full_name", "Baadaye"}}),
  });
  EXPECT_EQ(mutate_batch_error(requests), kClosed);
  EXPECT_EQ(stored(), before);
}

// These values are built before any fixture exists, so they use static helpers and fixed ids,
// never `open_id_`. Both the stored row and the new one count: "update_moving_in" takes a loan of
// the running cycle into "old", while "upsert_dropping_the_cycle" sends no cycle at all and is
// refused because the stored "fine-old" belongs to "old". "update_many_one_closed" has no filter,
// so it reaches "loan-old" along with "loan-open", and one closed row is enough to refuse the
// whole update.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedWrite,
    ::testing::Values(
        Refusal{"insert", HostTest::request("repayments", "insert",
                                            {{"loan_id", "loan-old"}, {"cycle_id", "old"}, {"amount", 1000}})},
        Refusal{"insert_second_of_two",
                HostTest::request("expenses", "insert",
                                  Json::array({{{"cycle_id", "x"}, {"amount", 1}}, {{"cycle_id", "old"}, {"amount", 2}}}))},
        Refusal{"insert_new_table",
                HostTest::request("share_out_payouts", "insert", {{"cycle_id", "old"}, {"amount", 9000}})},
        Refusal{"update_in_place", HostTest::request("loans", "update", {{"status", "reversed"}}, HostTest::eq("id", "loan-old"))},
        Refusal{"update_moving_out", HostTest::request("fines", "update", {{"cycle_id", "x"}}, HostTest::eq("id", "fine-old"))},
        Refusal{"update_moving_in", HostTest::request("loans", "update", {{"cycle_id", "old"}}, HostTest::eq("id", "loan-open"))},
        Refusal{"update_many_one_closed", HostTest::request("loans", "update", {{"status", "overdue"}})},
        Refusal{"upsert_new_row",
                HostTest::request("cash_transfers", "upsert", {{"cycle_id", "old"}, {"amount", 500}})},
        Refusal{"upsert_moving_out",
                HostTest::request("loans", "upsert", {{"id", "loan-old"}, {"cycle_id", "x"}, {"status", "closed"}})},
        Refusal{"upsert_dropping_the_cycle",
                HostTest::request("fines", "upsert", {{"id", "fine-old"}, {"amount", 0}})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClosedCycle, WritesOutsideClosedCyclesGoOn) {
  // The repayment is for "loan-old" but names the running cycle: its own `cycle_id` decides, not
  // the cycle of its loan.
  const Json writes[] = {
      request("loans", "update", {{"status", "paid"}}, HostTest::eq("id", "loan-open")),
      request("repayments", "insert", {{"loan_id", "loan-old"}, {"cycle_id", open_id_}, {"amount", 3000}}),
      request("members", "insert", {{"full_name", "Asha"}}),
      request("fines", "insert", {{"cycle_id", nullptr}, {"amount", 1}}),
      // The closed cycle's own row is no entry of it: it may still be renamed.
      request("cycles", "update", {{"name", "Mzunguko wa 2024/25"}}, eq("id", "old")),
  };
  // Each write runs twice, alone and then as a batch of one. The inserts carry no id, so the
  // second run adds another row instead of colliding with the first.
  for (const Json& write : writes) {
    EXPECT_TRUE(call("desktop_mutate", {{"request", write}}).ok) << write.dump();
    EXPECT_TRUE(call("desktop_mutate_batch", {{"requests", Json::array({write})}}).ok) << write.dump();
  }
  // A row naming no cycle the group has is in no closed cycle: the stored-row rules answer it.
  for (const Json& cycle : {Json("haupo"), Json(7)}) {
    const std::string error = mutate_error(request("fines", "insert", {{"cycle_id", cycle}, {"amount", 1}}));
    EXPECT_NE(error.find("(fines.cycle_id)"), std::string::npos) << error;
  }
  // Reading a closed cycle stays possible, and "loan-old" is still its only loan.
  EXPECT_EQ(mutate(request("loans", "query", nullptr, eq("cycle_id", "old"))).size(), 1u);
  EXPECT_EQ(mutate(request("loans", "query", nullptr, eq("id", "loan-open"), false, true)).at("status"), "paid");
  EXPECT_EQ(mutate(request("cycles", "query", nullptr, eq("id", "old"), false, true)).at("name"),
            "Mzunguko wa 2024/25");
}

// The closing transaction marks the cycle closed and still writes its last rows into it, in any
// order; from the next transaction on the cycle takes nothing more.
TEST_F(ClosedCycle, TheClosingBatchWritesIntoTheCycleItCloses) {
  const Json closing = Json::array({
      request("share_out_cycles", "insert", {{"id", "so"}, {"cycle_id", open_id_}, {"status", "approved"}}),
      request("cycles", "update", {{"status", "closed"}, {"closed_at", "2025-12-31T10:00:00.000Z"}},
              eq("id", open_id_)),
      request("share_out_payouts", "insert",
              {{"cycle_id", open_id_}, {"share_out_cycle_id", "so"}, {"member_id", "A"}, {"amount", 120000}}),
      request("repayments", "insert", {{"loan_id", "loan-open"}, {"cycle_id", open_id_}, {"cash_account_id", nullptr}, {"amount", 2000}}),
      request("jamii_payouts", "insert", {{"cycle_id", open_id_}, {"payout_type", "cycle_share"}, {"amount", 4000}}),
      request("share_out_cycles", "update", {{"status", "paid"}}, eq("id", "so")),
      request("cycles", "insert", {{"id", "next"}, {"previous_cycle_id", open_id_}, {"status", "active"}}),
      request("audit_logs", "insert", {{"action", "cycle.closed"}, {"entity_id", open_id_}}),
  });
  // One result per request, including those placed after the update that closes the cycle.
  ASSERT_EQ(mutate_batch(closing).size(), 8u);
  EXPECT_EQ(records("share_out_payouts").size(), 1u);
  EXPECT_EQ(mutate(request("share_out_cycles", "query", nullptr, eq("id", "so"), false, true)).at("status"), "paid");

  const Json later = request("jamii_payouts", "insert", {{"cycle_id", open_id_}, {"amount", 1}});
  EXPECT_EQ(mutate_error(later), kClosed);
  EXPECT_EQ(mutate_batch_error(Json::array({later})), kClosed);
  // The batch changed this same share-out after closing its cycle; in a later transaction the row
  // is frozen.
  EXPECT_EQ(mutate_error(request("share_out_cycles", "update", {{"status", "draft"}}, eq("id", "so"))), kClosed);
  // "next" was created inside the closing batch and takes entries straight away.
  EXPECT_TRUE(call("desktop_mutate", {{"request", request("repayments", "insert", {{"cycle_id", "next"}, {"amount", 1000}})}}).ok);
}

TEST_F(ClosedCycle, MeetingsAreNotPostedIntoAClosedCycleNorCorrectedThere) {
  const Json before = stored();
  EXPECT_EQ(post(meeting("old", Json::array({entry("A", 1)}))).error, kClosed);
  EXPECT_EQ(stored(), before);

  // The payload names the running cycle, so the refusal can only come from the meeting it
  // replaces, which lies in "old".
  Json correction = meeting(open_id_, Json::array({entry("A", 3)}));
  correction["p_replaces_meeting_id"] = old_meeting_id_;
  EXPECT_EQ(post(correction).error, kClosed);
  EXPECT_EQ(stored(), before);

  const CommandOutcome current = post(meeting(open_id_, Json::array({entry("A", 1)})));
  EXPECT_TRUE(current.ok) << current.error;
  // The meeting posted in SetUp plus the one just accepted; neither refused posting left a row.
  EXPECT_EQ(records("meetings").size(), 2u);
}

// A cycle row that cannot be read as an object is simply not closed; it must not stop writes.
TEST_F(ClosedCycle, DamagedCycleRowsBlockNothing) {
  // Written straight to the database to place payloads that are not valid cycle objects.
  Connection connection = open_workspace_db(workspace_id_);
  // "bad-array" contains the word closed but is no object. "bad-id" does have the closed status,
  // yet its payload id is the number 5, so it does not close the cycle stored under "bad-id".
  for (const auto& [id, payload] : {std::pair<const char*, const char*>{"bad-text", "{not json"},
                                    {"bad-array", R"(["closed"])"},
                                    {"bad-id", R"({"id":5,"status":"closed"})"}}) {
    run_sql(connection,
            "INSERT INTO records (table_name, id, payload, created_at, updated_at) "
            "VALUES ('cycles', ?1, ?2, '2000-01-01T00:00:00+00:00', '2000-01-01T00:00:00+00:00')",
            {id, payload});
  }
  for (const char* cycle : {"bad-text", "bad-id"}) {
    const CommandOutcome written =
        call("desktop_mutate", {{"request", request("fines", "insert", {{"cycle_id", cycle}, {"amount", 1}})}});
    EXPECT_TRUE(written.ok) << written.error;
  }
  // The damaged rows must not hide a readable closed cycle either: "old" still refuses.
  EXPECT_EQ(mutate_error(request("fines", "insert", {{"cycle_id", "old"}, {"amount", 1}})), kClosed);
}

TEST_F(ClosedCycle, TheTransferAndPayoutTablesKeepTheirRows) {
  // Stored first so that the transfer below names two existing accounts.
  mutate(request("cash_accounts", "insert", Json::array({{{"id", "a"}, {"name", "Sanduku"}}, {{"id", "b"}, {"name", "Benki"}}})));
  const Json transfer = {{"cycle_id", open_id_},        {"from_account_id", "a"}, {"to_account_id", "b"},
                         {"amount", 25000},             {"reference", "HAM-1"},   {"status", "posted"}};
  const Json payout = {{"cycle_id", open_id_}, {"member_id", "A"}, {"amount", 80000}, {"reference", "LMG-1"}};
  const Json written = mutate_batch(Json::array({
      request("cash_transfers", "insert", transfer, Json::array(), true, true),
      request("share_out_payouts", "insert", payout, Json::array(), true, true),
  }));
  const Json records = stored();
  // Compares whole rows, so a field lost or altered between the reply and the snapshot fails the
  // test.
  EXPECT_EQ(records.at("cash_transfers"), Json::array({written[0]}));
  EXPECT_EQ(records.at("share_out_payouts"), Json::array({written[1]}));
  EXPECT_EQ(written[0].at("amount"), 25000);
  // The payout was sent without an id, so this one was assigned during the insert.
  EXPECT_TRUE(written[1].at("id").is_string());
}

}  // namespace
}  // namespace ferno::testing
