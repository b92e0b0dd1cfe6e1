// `desktop_changes_since` and the change log under it: what a version brings back, the markers
// of deleted and replaced rows, the versions that call for a full snapshot, and files made
// before the log existed.

#include <map>
#include <memory>
#include <random>
#include <utility>

#include "host/workspace_db.h"
#include "scripted_dialogs.h"
#include "test_support.h"

namespace ferno::testing {
namespace {

using RecordKey = std::pair<std::string, std::string>;  // table, id

// Checks that a client holding a version, made of an epoch and a sequence number, can catch up
// with desktop_changes_since instead of loading everything again. Triggers in the group's database
// record each write to `records`, so the tests can write through commands or by plain SQL and
// expect both in the reply. A typical test takes version(), writes, and compares changes_list()
// with the stored rows. Versions the log cannot answer must give a reply with `full` set to true
// and no list.
class Changes : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    workspace_id_ = create_group().at("workspaceId").get<std::string>();
  }

  Json version() { return ok("desktop_snapshot").at("version"); }
  Json session_user() { return ok("desktop_snapshot").at("user"); }
  Json changes_since(const Json& version) { return ok("desktop_changes_since", {{"version", version}}); }

  // The `changes` of a reply that is not a call for a full snapshot.
  Json changes_list(const Json& version) {
    // An unexpected full reply is reported here with its contents; the empty default then lets the
    // caller go on without an exception.
    const Json reply = changes_since(version);
    EXPECT_EQ(reply.at("full"), false) << reply.dump();
    return reply.value("changes", Json::array());
  }

  // Uses a connection of its own, past the host's commands. The triggers are part of the database
  // file, so these writes are logged like any other.
  void sql(std::string_view statement, std::initializer_list<std::string_view> texts = {}) {
    Connection connection = open_workspace_db(workspace_id_);
    run_sql(connection, statement, texts);
  }

  // Stores the payload text exactly as given, even when it is not valid JSON.
  void store_raw(const std::string& table, const std::string& id, const std::string& payload) {
    sql("INSERT INTO records (table_name, id, payload, created_at, updated_at) "
        "VALUES (?1, ?2, ?3, '2030-01-01T00:00:00+00:00', '2030-01-01T00:00:00+00:00')",
        {table, id, payload});
  }

  // The filter list of a request that matches exactly one id.
  static Json member_by_id(const std::string& id) {
    return Json::array({{{"column", "id"}, {"operator", "eq"}, {"value", id}}});
  }

  std::string workspace_id_;
};

// The expected form of a change whose record still exists: it carries the whole payload, not just
// the fields that differ.
Json stored(const std::string& table, const std::string& id, const Json& payload) {
  return {{"table", table}, {"id", id}, {"payload", payload}};
}

// The expected form of a deletion: a marker in place of the payload.
Json gone(const std::string& table, const std::string& id) { return {{"table", table}, {"id", id}, {"deleted", true}}; }

TEST_F(Changes, NothingWrittenSinceAVersionGivesAnEmptyListAndTheSameVersion) {
  const Json before = version();
  ASSERT_TRUE(before.at("epoch").is_string());
  ASSERT_TRUE(before.at("seq").is_number_integer());
  const Json reply = changes_since(before);
  // Compared as a whole, so an additional field in the reply would fail as well.
  EXPECT_EQ(reply, (Json{{"version", before}, {"full", false}, {"changes", Json::array()}, {"user", session_user()}}));
  EXPECT_EQ(version(), before) << "reading writes nothing";
}

// Writes m1 and m2, then m1 again, so that order of last write and order of creation differ.
TEST_F(Changes, EachWrittenRecordAppearsOnceWithItsLatestPayloadInTheOrderOfLastWrite) {
  const Json before = version();
  mutate(request("members", "insert", Json::array({{{"id", "m1"}, {"full_name", "Asha"}},
                                                    {{"id", "m2"}, {"full_name", "Baraka"}}})));
  mutate(request("members", "update", {{"full_name", "Asha Juma"}}, member_by_id("m1")));

  const Json list = changes_list(before);
  const Json members = records("members");
  ASSERT_EQ(members.size(), 2u);
  // m2 comes first because m1 was written last, and m1 appears once with the updated name.
  EXPECT_EQ(list, Json::array({stored("members", "m2", members[1]), stored("members", "m1", members[0])}));
  EXPECT_EQ(members[0].at("full_name"), "Asha Juma");

  const Json after = version();
  EXPECT_EQ(after.at("epoch"), before.at("epoch"));
  // The number counts writes and not changed records: two inserts and one update give 3, although
  // only two records are listed.
  EXPECT_EQ(after.at("seq").get<std::int64_t>(), before.at("seq").get<std::int64_t>() + 3);
  EXPECT_EQ(changes_since(before).at("version"), after);
}

// Covers the ways a row can disappear or change its key: a deletion, a replacement, a new id, and
// a deletion followed by a new insert.
TEST_F(Changes, DeletedAndReplacedRowsLeaveTheirMarkers) {
  store_raw("members", "stays", R"({"id":"stays","n":1})");
  store_raw("members", "goes", R"({"id":"goes"})");
  store_raw("members", "renamed", R"({"id":"renamed"})");
  const Json before = version();

  sql("DELETE FROM records WHERE id = 'goes'");
  // SQLite runs delete triggers for a replaced row only when recursive triggers are on. Whichever
  // applies, the client must see one live record here and no marker.
  sql("INSERT OR REPLACE INTO records (table_name, id, payload, created_at, updated_at) "
      "VALUES ('members', 'stays', '{\"id\":\"stays\",\"n\":2}', 'x', 'x')");
  // A new id counts as two changes: a marker for the old id and a record for the new one. Without
  // the marker a client would keep both.
  sql("UPDATE records SET id = 'new-name', payload = '{\"id\":\"new-name\"}' WHERE id = 'renamed'");
  // Gone and back again: the record is there, once.
  store_raw("members", "goes", R"({"id":"goes","back":true})");

  std::map<RecordKey, Json> seen;
  for (const Json& change : changes_list(before)) {
    // Inserting fails for a key that is already there, so this also checks that no record is
    // listed twice.
    EXPECT_TRUE(seen.emplace(RecordKey{change.at("table"), change.at("id")}, change).second) << change.dump();
  }
  EXPECT_EQ(seen, (std::map<RecordKey, Json>{
                      {{"members", "stays"}, stored("members", "stays", {{"id", "stays"}, {"n", 2}})},
                      {{"members", "renamed"}, gone("members", "renamed")},
                      {{"members", "new-name"}, stored("members", "new-name", {{"id", "new-name"}})},
                      {{"members", "goes"}, stored("members", "goes", {{"id", "goes"}, {"back", true}})},
                  }));

  const Json after_return = version();
  // Seen from the later version, the same record is simply deleted, so the answer depends on the
  // version asked about and not on the record's whole history.
  sql("DELETE FROM records WHERE id = 'goes'");
  EXPECT_EQ(changes_list(after_return), Json::array({gone("members", "goes")}));
}

TEST_F(Changes, TheMeetingBatchWritesAppear) {
  // Added before the version is taken, so the member itself is not among the changes expected
  // below.
  mutate(request("members", "insert", {{"id", "A"}, {"full_name", "Amina"}}));
  const Json before = version();
  const Json seeded = ok("desktop_snapshot").at("records");
  const Json entry = {{"member_id", "A"},  {"attendance_status", "present"}, {"share_count", 2},
                      {"savings_amount", 5000}, {"jamii_amount", 1000},      {"notes", ""}};
  ok("desktop_post_meeting_batch",
     {{"payload",
       {{"p_organization_id", seeded.at("organizations").at(0).at("id")},
        {"p_cycle_id", seeded.at("cycles").at(0).at("id")},
        {"p_meeting_date", "2025-03-01"},
        {"p_starts_at", "14:00"},
        {"p_location", "Ofisini"},
        {"p_cash_account_id", nullptr},
        {"p_entries", Json::array({entry})}}}});

  std::map<RecordKey, Json> changed;
  // A deletion marker has no payload and would throw here; the batch is expected to write rows
  // only.
  for (const Json& change : changes_list(before)) changed[{change.at("table"), change.at("id")}] = change.at("payload");
  std::map<RecordKey, Json> written;
  // Comparing the complete maps shows two things: each row of these four tables is reported, and
  // the batch reports no change in any other table.
  for (const char* table : {"meetings", "meeting_attendance", "share_transactions", "jamii_contributions"}) {
    const Json rows = records(table);
    EXPECT_FALSE(rows.empty()) << table;
    for (const Json& row : rows) written[{table, row.at("id")}] = row;
  }
  EXPECT_EQ(changed, written);
}

// A version that is foreign, from the future or malformed must lead to a full snapshot, not to an
// error or a wrong list.
TEST_F(Changes, VersionsThatCannotBeAnsweredAskForAFullSnapshot) {
  const Json current = version();
  const std::string epoch = current.at("epoch");
  const std::int64_t seq = current.at("seq");
  ok("desktop_logout");
  // A second group supplies a well-formed version with another epoch; afterwards the first group
  // is opened again.
  create_group("Kikundi Kingine");
  const Json other_group = version();
  ok("desktop_login", {{"workspaceId", workspace_id_}});
  ASSERT_NE(other_group.at("epoch"), current.at("epoch"));

  // Besides the other group's version these are a number one ahead of the log, an altered epoch, a
  // negative number, a floating-point number, a number as text, missing parts, and values that are
  // no object.
  const Json cases[] = {
      other_group,
      {{"epoch", epoch}, {"seq", seq + 1}},
      {{"epoch", epoch + "x"}, {"seq", seq}},
      {{"epoch", epoch}, {"seq", -1}},
      {{"epoch", epoch}, {"seq", 1.0}},
      {{"epoch", epoch}, {"seq", std::to_string(seq)}},
      {{"epoch", epoch}},
      {{"seq", seq}},
      Json::array({epoch, seq}),
      nullptr,
  };
  for (const Json& asked : cases) {
    EXPECT_EQ(changes_since(asked), (Json{{"version", current}, {"full", true}, {"user", session_user()}})) << asked.dump();
  }
  // Leaving the argument out is an error that names it, unlike passing null, which is answered
  // with a full reply.
  EXPECT_NE(error("desktop_changes_since", Json::object()).find("version"), std::string::npos);
}

// Finds the exact edge of what the log keeps, which is kKeptWrites writes.
TEST_F(Changes, AVersionOlderThanWhatTheLogStillHoldsAsksForAFullSnapshot) {
  const auto insert_fines = [this](int from, int to) {
    // Generates all rows in a single statement. The limits are bound as text, and SQLite sorts any
    // number below any text, so without the casts the recursion would never reach its end.
    sql("WITH RECURSIVE n(i) AS "
        "(SELECT CAST(?1 AS INTEGER) UNION ALL SELECT i + 1 FROM n WHERE i < CAST(?2 AS INTEGER)) "
        "INSERT INTO records (table_name, id, payload, created_at, updated_at) "
        "SELECT 'fines', 'f' || i, '{}', 'x', 'x' FROM n",
        {std::to_string(from), std::to_string(to)});
  };
  const Json before = version();
  insert_fines(1, kKeptWrites);
  EXPECT_EQ(changes_list(before).size(), static_cast<std::size_t>(kKeptWrites)) << "the log holds them all yet";

  // One more write pushes out the oldest entry. The version from before f1 can then no longer be
  // answered, because f1 would be missing from the list.
  insert_fines(kKeptWrites + 1, kKeptWrites + 1);
  EXPECT_EQ(changes_since(before).at("full"), true) << "the first of them is let go";
  // The version just after f1 still works: everything since then, f2 up to the newest, is exactly
  // kKeptWrites entries.
  const Json after_first = {{"epoch", before.at("epoch")}, {"seq", before.at("seq").get<std::int64_t>() + 1}};
  const Json list = changes_list(after_first);
  EXPECT_EQ(list.size(), static_cast<std::size_t>(kKeptWrites));
  EXPECT_EQ(list.front(), stored("fines", "f2", Json::object()));
}

// A restored file has a different past, so versions from before the restore must not be matched
// against its numbers.
TEST_F(Changes, ARestoredFileHasAnEpochOfItsOwn) {
  auto dialogs = std::make_shared<ScriptedDialogs>();
  app_.file_dialogs = dialogs;
  dialogs->save_answer = user_dir() / "nakala.ferno";
  ok("desktop_save_backup");
  // Written after the backup, so the client's version covers a member that the restored file does
  // not contain.
  mutate(request("members", "insert", {{"id", "m1"}}));
  const Json before_restore = version();

  dialogs->open_answer = dialogs->save_answer;
  const Json offer = ok("desktop_restore_backup");
  ok("desktop_confirm_restore", {{"token", offer.at("token")}, {"confirm", true}});

  const Json restored = version();
  EXPECT_NE(restored.at("epoch"), before_restore.at("epoch"));
  EXPECT_EQ(changes_since(before_restore).at("full"), true);
  // Writes after the restore cannot bring the old version back into use.
  for (int i = 0; i < 3; ++i) mutate(request("members", "insert", {{"full_name", "Neema"}}));
  EXPECT_EQ(changes_since(before_restore).at("full"), true);
  // The version taken after the restore is fully usable and lists just the three new members.
  EXPECT_EQ(changes_list(restored).size(), 3u);
}

// Takes the log out of a current file to get one as it was before the log, then checks that
// opening it builds the log without touching the records.
TEST_F(Changes, AFileMadeBeforeTheLogGetsItOnOpenAndWorks) {
  mutate(request("members", "insert", {{"id", "m1"}, {"full_name", "Asha"}}));
  const Json records_before = ok("desktop_snapshot").at("records");
  {
    Connection connection = open_workspace_db(workspace_id_);
    // The triggers have to go along with the tables; left behind, they would write to tables that
    // no longer exist.
    connection.execute(
        "DROP TRIGGER records_change_insert; DROP TRIGGER records_change_update; DROP TRIGGER records_change_rekey; "
        "DROP TRIGGER records_change_delete; DROP TABLE record_writes; DROP TABLE change_log; "
        "DROP TABLE record_tables");
    EXPECT_EQ(count_rows(connection, "SELECT count(*) FROM sqlite_master WHERE name LIKE '%change%'"), 0);
    // Leftovers of an earlier form of the log go too.
    connection.execute(
        "CREATE TABLE change_log (only_row INTEGER PRIMARY KEY, epoch TEXT, seq INTEGER, kept_from INTEGER);"
        "CREATE TABLE record_changes (table_name TEXT, id TEXT, seq INTEGER, deleted INTEGER);"
        "CREATE TRIGGER records_change_insert AFTER INSERT ON records BEGIN "
        "INSERT INTO record_changes VALUES (NEW.table_name, NEW.id, 0, 0); END;");
  }

  // This command opens the file and so brings the log into it.
  const Json snapshot = ok("desktop_snapshot");
  EXPECT_EQ(snapshot.at("records"), records_before);
  const Json upgraded = snapshot.at("version");
  // The count starts at 0 although the file already holds records; those reach a client with the
  // snapshot and not as changes.
  EXPECT_EQ(upgraded.at("seq"), 0);
  // An equal version means an equal epoch as well, so opening again does not start a new log,
  // which would make every client load everything again.
  EXPECT_EQ(version(), upgraded) << "a second open leaves the log as it is";
  {
    Connection connection = open_workspace_db(workspace_id_);
    // One trigger each for insert, update, change of key and delete. The leftover insert trigger
    // had the same name as the current one, so it had to be replaced and not just kept.
    EXPECT_EQ(count_rows(connection, "SELECT count(*) FROM sqlite_master WHERE name LIKE 'records_change_%'"), 4);
    EXPECT_EQ(count_rows(connection, "SELECT count(*) FROM sqlite_master WHERE name = 'record_changes'"), 0);
  }

  // An update after the upgrade shows that the new triggers really record writes.
  mutate(request("members", "update", {{"full_name", "Asha Juma"}}, member_by_id("m1")));
  EXPECT_EQ(changes_list(upgraded), Json::array({stored("members", "m1", records("members").at(0))}));
}

TEST_F(Changes, RefusesLikeTheSnapshot) {
  const Json current = version();
  // Switched off directly in the database, so the session itself still exists and the error is
  // about its user.
  sql("UPDATE local_users SET is_active = 0");
  EXPECT_EQ(error("desktop_changes_since", {{"version", current}}), "Mtumiaji wa kikao hajapatikana.");
  // Switched on again, so that the next error can only come from the logout.
  sql("UPDATE local_users SET is_active = 1");
  ok("desktop_logout");
  EXPECT_EQ(error("desktop_changes_since", {{"version", current}}), "Kikao chako kimeisha. Ingia tena.");
  EXPECT_EQ(dispatch_text(app_, state_, "desktop_changes_since", json_text({{"version", current}})).error,
            "Kikao chako kimeisha. Ingia tena.");
}

// The transports send the text reply; it must read back to exactly the document reply, also
// for stored texts that cannot be copied as they are.
TEST_F(Changes, TextReplyReadsBackToTheDocumentReply) {
  const Json before = version();
  store_raw("members", "plain", R"({"id":"plain","name":"Asha \"Mama\""})");
  // The stored text starts with a byte order mark, which is not allowed in the middle of a JSON
  // text; it cannot be copied into the reply as it is.
  store_raw("members", "bom", "\xEF\xBB\xBF{\"id\":\"bom\"}");
  store_raw("legacy_table", "n", "7");
  // Storing and deleting leaves just a marker for this table, so the text form is checked for
  // markers too.
  sql("DELETE FROM records WHERE table_name = 'legacy_table'");
  // The first version gives a list of changes, the second is no valid version and gives a full
  // reply, so both forms of the answer are compared.
  for (const Json& asked : {before, Json("old")}) {
    const std::string arguments = json_text({{"version", asked}});
    const CommandTextOutcome text = dispatch_text(app_, state_, "desktop_changes_since", arguments);
    ASSERT_TRUE(text.ok) << text.error;
    EXPECT_EQ(text.reply_json.find("\xEF\xBB\xBF"), std::string::npos);
    EXPECT_EQ(Json::parse(text.reply_json), ok("desktop_changes_since", {{"version", asked}}));
  }
  // A payload cut off in the middle must not be passed on as broken JSON; the text form has to
  // fail with the same error as the document form.
  store_raw("members", "bad", R"({"id":)");
  const std::string arguments = json_text({{"version", before}});
  const CommandTextOutcome text = dispatch_text(app_, state_, "desktop_changes_since", arguments);
  EXPECT_FALSE(text.ok);
  EXPECT_EQ(text.error, error("desktop_changes_since", {{"version", before}}));
}

// Whatever the mix of writes, a held copy brought up to date by the changes equals a fresh
// snapshot.
TEST_F(Changes, ApplyingTheChangesGivesWhatAFullSnapshotGives) {
  // The client's side of the exchange: records by table and id, changed only by what the replies
  // say after the first snapshot.
  std::map<RecordKey, Json> held;
  // Flattens a snapshot into the same shape as the held copy, together with the version it belongs
  // to.
  const auto take_snapshot = [&] {
    const Json snapshot = ok("desktop_snapshot");
    std::map<RecordKey, Json> rows;
    for (const auto& [table, payloads] : snapshot.at("records").items()) {
      for (const Json& payload : payloads) rows[{table, payload.at("id")}] = payload;
    }
    return std::pair{rows, snapshot.at("version")};
  };
  Json held_version;
  std::tie(held, held_version) = take_snapshot();

  // The seed is fixed and the C++ standard defines this generator's output, so a failure at some
  // step can be repeated.
  std::mt19937 random(20240611);
  std::vector<std::string> ids;
  for (int step = 0; step < 300; ++step) {
    // Ids stay in the list after their record is deleted, so later steps also update, replace or
    // bring back records that are gone.
    const std::string id = ids.empty() ? "" : ids[random() % ids.size()];
    // The first step has to insert because there is no id to pick yet. After that an insert is
    // twice as likely as each other kind of write, which keeps the table from running empty.
    switch (ids.empty() ? 0 : random() % 6) {
      case 0:
      case 1:
        ids.push_back("r" + std::to_string(step));
        // The step number makes the id unique, so an insert never meets an existing record.
        mutate(request("members", "insert", {{"id", ids.back()}, {"n", step}}));
        break;
      case 2:
        mutate(request("members", "update", {{"n", step}}, member_by_id(id)));
        break;
      case 3:
        mutate(request("members", "upsert", {{"id", id}, {"m", step}}));
        break;
      case 4:
        // This and the replacement below go past the host's commands, so only the triggers can
        // have noticed them.
        sql("DELETE FROM records WHERE table_name = 'members' AND id = ?1", {id});
        break;
      default:
        sql("INSERT OR REPLACE INTO records (table_name, id, payload, created_at, updated_at) "
            "VALUES ('members', ?1, json_object('id', ?1, 'r', ?2), 'x', 'x')",
            {id, std::to_string(step)});
    }
    // Catches up in about one step of four, so several writes, often to the same record, gather in
    // one reply.
    if (random() % 4 != 0) continue;
    const Json reply = changes_since(held_version);
    ASSERT_EQ(reply.at("full"), false);
    for (const Json& change : reply.at("changes")) {
      const RecordKey key{change.at("table"), change.at("id")};
      if (change.contains("deleted")) {
        // Erasing a key that is not held does nothing, which is needed for a record both made and
        // deleted since the last reply.
        held.erase(key);
      } else {
        // Adds or overwrites without distinction, as a change carries the complete payload.
        held[key] = change.at("payload");
      }
    }
    // The reply's version becomes the base of the next question; keeping the old one would only
    // bring the same changes again.
    held_version = reply.at("version");
    const auto [fresh, fresh_version] = take_snapshot();
    // Stops at the first difference, since later steps would only repeat it.
    ASSERT_EQ(held, fresh) << "after step " << step;
    // Nothing was written between the two calls, so both must name the same version.
    ASSERT_EQ(held_version, fresh_version);
  }
}

}  // namespace
}  // namespace ferno::testing
