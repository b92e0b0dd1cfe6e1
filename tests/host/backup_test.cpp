// Backing a group up to a file and restoring it: consistent copies while others write, the
// complete check of a file before anything changes, confirmation before a group is replaced
// and the safety copy of what it replaced.

#include <atomic>
#include <fstream>
#include <map>
#include <memory>
#include <thread>

#include "host/group_file.h"
#include "scripted_dialogs.h"
#include "test_support.h"

namespace ferno::testing {
namespace {

// Drives the backup and restore commands of the host against real files, with scripted dialogs
// giving the answers a user would pick. A save writes the open group to the chosen path, and the
// tests judge it by opening that file, not by the reply alone. A restore either finishes at once,
// when the group is not on the computer yet, or returns an offer whose token has to come back with
// `confirm` set to true. Raw bytes are compared where a file must stay untouched, and SQLite
// queries are used where only its rows matter.
std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary, so it is flushed and closed at the end of the statement and the next
// line can already read the file. Truncating matters when a shorter text replaces a longer one.
void write_file(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Every file below `root` with its bytes, to show that a refused restore changed nothing.
std::map<std::string, std::string> files_below(const std::filesystem::path& root) {
  // A map sorted by relative path makes two calls comparable with ==, whatever order the directory
  // iterator returns.
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    // Directories are skipped, so the comparison covers file names and contents but not empty
    // folders.
    if (entry.is_regular_file()) files[entry.path().lexically_relative(root).string()] = read_file(entry.path());
  }
  return files;
}

// Full names of the members stored in a database file, oldest first.
std::vector<std::string> members_in(const std::filesystem::path& file) {
  // The file is opened directly, past the host, so the same helper serves backups, safety copies
  // and files under any name.
  Connection database = Connection::open(file);
  Statement statement = database.prepare(
      "SELECT json_extract(payload, '$.full_name') FROM records WHERE table_name = 'members' ORDER BY created_at");
  std::vector<std::string> names;
  while (statement.step()) names.emplace_back(statement.text(0));
  return names;
}

// Fixture with one open application whose file dialogs are scripted; the helpers pair each dialog
// answer with the command that asks for it.
class Backups : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    // The application and the fixture share one dialogs object, so a test can change the next
    // answer after the application already holds it.
    app_.file_dialogs = dialogs_;
  }

  // Creating a group also starts its session, which is why tests can write members right after
  // this without a login.
  std::string create_and_open(const std::string& name = "Kikundi cha Upendo") {
    return create_group(name).at("workspaceId").get<std::string>();
  }

  void add_member(const std::string& name) { mutate(request("members", "insert", {{"full_name", name}})); }

  std::vector<std::string> member_names() {
    std::vector<std::string> names;
    for (const Json& member : records("members")) names.push_back(member.at("full_name").get<std::string>());
    return names;
  }

  // Returns the path chosen in the dialog, which is not necessarily the one written: for
  // "bila-kiendelezi" the host writes "bila-kiendelezi.ferno". The status check is an EXPECT
  // because a fatal gtest assertion cannot be used in a function that returns a value.
  std::filesystem::path save_backup(const std::string& file_name) {
    dialogs_->save_answer = user_dir() / file_name;
    const Json reply = ok("desktop_save_backup");
    EXPECT_EQ(reply.value("status", ""), "saved") << reply.dump();
    return *dialogs_->save_answer;
  }

  // Hands back the reply as it is: "restored" for a group that was not there, or "confirm" with a
  // token when a group would be replaced. In the second case nothing has changed yet.
  Json restore(const std::filesystem::path& file) {
    dialogs_->open_answer = file;
    return ok("desktop_restore_backup");
  }

  // Redeems the token of an offer. A token works for one successful restore, while an attempt with
  // `confirm` false leaves it usable.
  Json confirm(const Json& offer) {
    return ok("desktop_confirm_restore", {{"token", offer.at("token")}, {"confirm", true}});
  }

  std::shared_ptr<ScriptedDialogs> dialogs_ = std::make_shared<ScriptedDialogs>();
};

// A backup must succeed while another connection is in the middle of a write, and must hold none
// of that write.
TEST_F(Backups, CopyTakenWhileAnotherWriteIsOpenHoldsOnlyCommittedRows) {
  const std::string workspace_id = create_and_open();
  add_member("Amina");
  Connection other = open_workspace_db(workspace_id);
  // IMMEDIATE takes SQLite's write lock at once instead of at the first insert, so the save below
  // has to manage without that lock.
  run_sql(other, "BEGIN IMMEDIATE");
  // The row is well formed and dated last, so if it slipped into the copy, members_in would list
  // it after Amina instead of failing on it.
  run_sql(other,
          "INSERT INTO records (table_name, id, payload, created_at, updated_at) VALUES ('members', 'pending', "
          "'{\"full_name\":\"Haijathibitishwa\",\"id\":\"pending\"}', '2030-01-01T00:00:00+00:00', "
          "'2030-01-01T00:00:00+00:00')");

  const std::filesystem::path file = user_dir() / "nakala.ferno";
  dialogs_->save_answer = file;
  const Json reply = ok("desktop_save_backup");
  // Committed only after the copy was made; the checks below then also show that the later commit
  // does not reach the file.
  run_sql(other, "COMMIT");

  // The size is compared with the file on disk, so the reply has to describe the finished file.
  EXPECT_EQ(
      reply,
      (Json{{"status", "saved"}, {"fileName", file.filename().string()}, {"bytes", std::filesystem::file_size(file)}}));
  EXPECT_EQ(check_group_file(file).organization_name, "Kikundi cha Upendo");
  EXPECT_EQ(members_in(file), std::vector<std::string>{"Amina"});
  // Bytes 18 and 19 of an SQLite header are the write and read versions: 1 means a rollback
  // journal, 2 means write-ahead logging. A copy still marked 2 would expect a log beside it.
  const std::string header = read_file(file).substr(0, 20);
  EXPECT_EQ(header.substr(18, 2), std::string("\x01\x01", 2)) << "the copy is one file, without a log";
  // Neither a dot-named working file nor a log may stay in the user's folder next to the backup.
  for (const auto& entry : std::filesystem::directory_iterator(user_dir())) {
    EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << "left behind: " << entry.path();
    EXPECT_FALSE(entry.path().string().ends_with("-wal")) << entry.path();
  }
}

// One thread keeps inserting five members per call while the main thread saves six copies. As each
// call is a single write, a correct copy holds a multiple of five members.
TEST_F(Backups, CopiesTakenDuringContinuousWritesHoldWholeWrites) {
  const std::string workspace_id = create_and_open();
  constexpr int kRowsPerWrite = 5;
  std::atomic<bool> stop = false;
  std::atomic<int> writes = 0;
  std::thread writer([&] {
    // The writer signs in with a session state of its own, so the two threads share the
    // application but not a DesktopState.
    DesktopState writer_state;
    dispatch(app_, writer_state, "desktop_login", json_text(Json{{"workspaceId", workspace_id}}));
    Json rows = Json::array();
    for (int i = 0; i < kRowsPerWrite; ++i) rows.push_back({{"full_name", "Mwanachama " + std::to_string(i)}});
    // Built once before the loop; the rows name no id, so the same request can be sent again and
    // again and adds new members each time.
    const std::string arguments = json_text(Json{{"request", request("members", "insert", rows)}});
    while (!stop) {
      // Only successful writes are counted; a failed one is simply tried again in the next round.
      if (dispatch(app_, writer_state, "desktop_mutate", arguments).ok) ++writes;
    }
  });
  std::vector<std::filesystem::path> files;
  // Copy k waits for 3 * k finished writes: the first starts at once, the sixth after at least 15
  // writes, so it must hold 75 members or more.
  for (int copy = 0; copy < 6; ++copy) {
    while (writes < copy * 3) std::this_thread::yield();  // let some writes land between copies
    files.push_back(save_backup("nakala-" + std::to_string(copy) + ".ferno"));
  }
  // The flag has to be set before the join, or the writer would never leave its loop. The join
  // comes before the locals it captured by reference go out of scope.
  stop = true;
  writer.join();

  std::size_t previous = 0;
  for (const auto& file : files) {
    EXPECT_NO_THROW(check_group_file(file)) << file;
    const std::size_t members = members_in(file).size();
    // Twelve members, for example, would leave a remainder of 2 and show a write that was copied
    // halfway.
    EXPECT_EQ(members % kRowsPerWrite, 0u) << file << " holds part of a write";
    EXPECT_GE(members, previous) << file;
    previous = members;
  }
  // Empty copies would pass both checks in the loop, so the last one must hold something.
  EXPECT_GT(previous, 0u);
}

TEST_F(Backups, OffersTheGroupDateAndTimeAsTheNameAndAnswersACancelledDialogQuietly) {
  // A fixed clock makes the offered name predictable. 23:07:59 becomes 2307, so the seconds are
  // dropped and not rounded up.
  app_.safety_copies.clock = [] {
    return std::chrono::sys_days(std::chrono::year(2024) / 5 / 4) + std::chrono::hours(23) + std::chrono::minutes(7) +
           std::chrono::seconds(59);
  };
  create_and_open("Upendo/Tumaini: Kibaha");

  // No save answer has been set yet, and the scripted dialog then counts as cancelled, which is a
  // normal reply and not an error.
  EXPECT_EQ(ok("desktop_save_backup"), (Json{{"status", "cancelled"}}));
  // The slash and the colon of the group name turn into hyphens while the space stays, so
  // "Upendo/Tumaini: Kibaha" becomes "Upendo-Tumaini- Kibaha".
  EXPECT_EQ(dialogs_->offered_names, std::vector<std::string>{"FERNO-Upendo-Tumaini- Kibaha-2024-05-04-2307.ferno"});
  for (const auto& entry : std::filesystem::directory_iterator(user_dir())) {
    EXPECT_FALSE(entry.is_regular_file()) << "a cancelled dialog wrote " << entry.path();
  }

  EXPECT_EQ(save_backup("bila-kiendelezi").filename(), "bila-kiendelezi");
  EXPECT_TRUE(std::filesystem::exists(user_dir() / "bila-kiendelezi.ferno")) << "the extension is added";

  app_.file_dialogs.reset();
  EXPECT_EQ(error("desktop_save_backup"), "Kuchagua faili hakupatikani kwenye dirisha hili.");
  // The dialogs are still missing here, yet the error is now about the session, so the session is
  // checked before the dialogs.
  ok("desktop_logout");
  EXPECT_EQ(error("desktop_save_backup"), "Kikao chako kimeisha. Ingia tena.");
}

TEST_F(Backups, NeverWritesOverAnotherFileUnlessTheDialogAskedAboutIt) {
  create_and_open();
  add_member("Amina");
  const std::filesystem::path first = save_backup("nakala.ferno");
  const std::string first_bytes = read_file(first);
  // This is the name that "kiendelezi" becomes once the extension is added. A dialog that asked
  // about "kiendelezi" never asked about this file, so it must survive.
  write_file(user_dir() / "kiendelezi.ferno", "faili la mtumiaji");
  add_member("Baraka");

  // The cases depend on their order. nakala.ferno is taken, so the first writes nakala-2.ferno;
  // that is then taken too, so the second writes nakala-3.ferno; the last one replaces the
  // nakala-2.ferno made by the first.
  const struct {
    const char* name;
    bool dialog_asks;
    const char* chosen;
    const char* written;
  } cases[] = {
      {"the same name again, from a dialog that does not ask", false, "nakala.ferno", "nakala-2.ferno"},
      {"and a third time", false, "nakala.ferno", "nakala-3.ferno"},
      {"a name the extension is added to, the longer name taken", true, "kiendelezi", "kiendelezi-2.ferno"},
      {"a file the dialog asked about", true, "nakala-2.ferno", "nakala-2.ferno"},
  };
  for (const auto& c : cases) {
    // Tells the host whether the dialog itself has already asked the user about replacing the
    // chosen file.
    dialogs_->replacing_asked = c.dialog_asks;
    dialogs_->save_answer = user_dir() / c.chosen;
    const Json reply = ok("desktop_save_backup");
    EXPECT_EQ(reply.value("fileName", ""), c.written) << c.name;
    EXPECT_EQ(members_in(user_dir() / c.written), (std::vector<std::string>{"Amina", "Baraka"})) << c.name;
  }
  EXPECT_EQ(read_file(first), first_bytes) << "the first backup is as it was";
  EXPECT_EQ(read_file(user_dir() / "kiendelezi.ferno"), "faili la mtumiaji");
}

// Each case must be refused with its own text while the data folder, the picked file and the open
// session stay exactly as they were.
TEST_F(Backups, RestoreRefusesEveryFileThatIsNotAWholeGroupAndChangesNothing) {
  create_and_open();
  add_member("Amina");
  const std::string good = read_file(save_backup("nzuri.ferno"));
  // Applies SQL to a fresh copy of the good backup and returns the resulting bytes, so each case
  // starts from the same valid file and carries one kind of damage.
  const auto edited = [&](const char* sql) {
    const std::filesystem::path scratch = user_dir() / "scratch.ferno";
    write_file(scratch, good);
    {
      // The connection lives in an inner block so that it is closed before the bytes are read
      // back.
      Connection database = Connection::open(scratch);
      database.execute(sql);
    }
    std::string bytes = read_file(scratch);
    std::filesystem::remove(scratch);
    return bytes;
  };
  std::string corrupt_page = good;
  // Overwrites 192 bytes, offsets 4104 to 4295, and leaves the file header intact. The file is
  // therefore still recognised as a database, and the damage has to be found by checking its
  // pages.
  for (std::size_t at = 4096 + 8; at < 4096 + 200; ++at) corrupt_page[at] = '\x7f';
  const struct {
    const char* name;
    std::string bytes;
    std::string_view text;
  } cases[] = {
      {"plain text", std::string(5000, 'x'), kNotDatabaseText},
      {"cut inside the header", good.substr(0, 60), kNotDatabaseText},
      {"truncated", good.substr(0, good.size() / 2), kDamagedFileText},
      {"damaged page", corrupt_page, kDamagedFileText},
      {"another program's database", edited("DROP TABLE records; DROP TABLE local_users; CREATE TABLE notes (x)"),
       kNotGroupFileText},
      {"no organization", edited("DELETE FROM records WHERE table_name = 'organizations'"), kNotGroupFileText},
      {"no active user", edited("UPDATE local_users SET is_active = 0"), kNotGroupFileText},
      {"damaged payload", edited("UPDATE records SET payload = '{\"full_name\":' WHERE table_name = 'members'"),
       kUnreadablePayloadText},
      {"payload that is not an object", edited("UPDATE records SET payload = '[1]' WHERE table_name = 'cycles'"),
       kUnreadablePayloadText},
  };
  const std::filesystem::path picked = user_dir() / "iliyochaguliwa.ferno";
  for (const auto& c : cases) {
    write_file(picked, c.bytes);
    // Taken anew for each case, so a change is reported for the case that made it.
    const auto before = files_below(data_dir());
    const std::string workspace_before = ok("desktop_snapshot").at("workspaceId");
    dialogs_->open_answer = picked;
    EXPECT_EQ(error("desktop_restore_backup"), c.text) << c.name;
    EXPECT_EQ(files_below(data_dir()), before) << c.name;
    EXPECT_EQ(read_file(picked), c.bytes) << c.name << ": the picked file itself is left as it was";
    EXPECT_EQ(ok("desktop_snapshot").at("workspaceId"), workspace_before) << c.name;
  }
  // A missing file gives a text of its own; only its beginning is compared, and what follows the
  // colon is left open.
  dialogs_->open_answer = user_dir() / "haipo.ferno";
  EXPECT_TRUE(error("desktop_restore_backup").starts_with("Faili la nakala halijasomeka: "));
}

// Follows one replacement from offer to history entry. The backup holds Amina only and the current
// group Amina and Baraka, so the member list tells at each step which data is in place.
TEST_F(Backups, ReplacingAGroupAsksFirstThenKeepsTheReplacedFileAsASafetyCopy) {
  const std::string workspace_id = create_and_open();
  add_member("Amina");
  const std::filesystem::path file = save_backup("nakala.ferno");
  add_member("Baraka");

  const Json offer = restore(file);
  EXPECT_EQ(offer.value("status", ""), "confirm");
  EXPECT_EQ(offer.value("groupName", ""), "Kikundi cha Upendo");
  EXPECT_EQ(offer.value("fileName", ""), "nakala.ferno");
  EXPECT_EQ(member_names(), (std::vector<std::string>{"Amina", "Baraka"})) << "nothing changes before the answer";
  // Refusing to confirm changes nothing and does not use up the token, as the same offer is
  // confirmed next.
  EXPECT_EQ(error("desktop_confirm_restore", {{"token", offer.at("token")}, {"confirm", false}}),
            "Thibitisha kwanza kwamba data ya sasa ibadilishwe na nakala hii.");
  EXPECT_EQ(member_names(), (std::vector<std::string>{"Amina", "Baraka"}));

  const Json restored = confirm(offer);
  EXPECT_EQ(restored.value("status", ""), "restored");
  EXPECT_EQ(restored.value("workspaceId", ""), workspace_id);
  EXPECT_EQ(member_names(), std::vector<std::string>{"Amina"});

  const std::string safety_copy = restored.at("safetyCopy").get<std::string>();
  // Safety copies are kept per group, in a folder named after the workspace id under "backups".
  const std::filesystem::path kept = data_dir() / "backups" / workspace_id / safety_copy;
  EXPECT_EQ(members_in(kept), (std::vector<std::string>{"Amina", "Baraka"}));
  const Json listed = ok("desktop_list_safety_copies").at("copies");
  EXPECT_TRUE(std::any_of(listed.begin(), listed.end(), [&](const Json& copy) {
    return copy.at("fileName") == safety_copy && copy.at("kind") == "restore" &&
           copy.at("bytes") == std::filesystem::file_size(kept);
  })) << listed.dump();

  // The restored group's history says who restored which file, and where the replaced data went.
  const Json history = records("audit_logs");
  const auto noted = std::find_if(history.begin(), history.end(),
                                  [](const Json& row) { return row.value("action", "") == "backup.restored"; });
  // A fatal check, because the iterator is dereferenced in the lines below.
  ASSERT_NE(noted, history.end()) << history.dump();
  EXPECT_EQ(noted->at("actor_id"), restored.at("userId"));
  EXPECT_FALSE(noted->value("created_at", "").empty());
  EXPECT_EQ(noted->at("new_data"), (Json{{"file_name", "nakala.ferno"}, {"safety_copy", safety_copy}}));
  EXPECT_EQ(noted->value("reason", ""),
            "Nakala nakala.ferno imerejeshwa; data iliyobadilishwa imehifadhiwa kama nakala ya usalama " + safety_copy +
                ".");

  // The token was spent by the successful restore, so a repeated confirmation cannot replace the
  // group a second time.
  EXPECT_EQ(error("desktop_confirm_restore", {{"token", offer.at("token")}, {"confirm", true}}),
            "Nakala iliyokaguliwa haipo tena. Chagua faili tena.");
  // The restored file took the place of the old group under the same id; it was not added as a
  // second one.
  EXPECT_EQ(ok("desktop_bootstrap").at("workspaces").size(), 1u);
  Connection workspace = open_workspace_db(workspace_id);
  // A sound database gives a single row with the text 'ok' here, while damage gives rows with
  // other texts.
  EXPECT_EQ(count_rows(workspace, "SELECT count(*) FROM pragma_integrity_check WHERE integrity_check = 'ok'"), 1);
}

// A second application with its own data folder plays another computer, where the group in the
// backup is unknown. The restore then needs no confirmation.
TEST_F(Backups, AGroupNotOnThisComputerIsAddedAndOpened) {
  create_and_open();
  add_member("Amina");
  const std::filesystem::path file = save_backup("nakala.ferno");
  const std::string bytes = read_file(file);

  auto other_dialogs = std::make_shared<ScriptedDialogs>();
  other_dialogs->open_answer = file;
  // The folder is captured by value, so the function stays valid for as long as the application
  // calls it.
  Application other{[dir = user_dir() / "kompyuta-nyingine"] {
                      return PlatformPath{true, dir.string(), ""};
                    },
                    other_dialogs,
                    {}};
  DesktopState other_state;
  const CommandOutcome restored = dispatch(other, other_state, "desktop_restore_backup", "{}");
  ASSERT_TRUE(restored.ok) << restored.error;
  EXPECT_EQ(restored.reply.value("status", ""), "restored");
  EXPECT_EQ(restored.reply.value("groupName", ""), "Kikundi cha Upendo");
  // Nothing was replaced, so there is no safety copy to name.
  EXPECT_TRUE(restored.reply.at("safetyCopy").is_null());

  const Json listed = dispatch(other, other_state, "desktop_bootstrap", "{}").reply.at("workspaces");
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].at("id"), restored.reply.at("workspaceId"));
  EXPECT_EQ(listed[0].at("name"), "Kikundi cha Upendo");
  // This works without a login in between, because the restore has already opened the group.
  const Json snapshot = dispatch(other, other_state, "desktop_snapshot", "{}").reply;
  EXPECT_EQ(snapshot.at("workspaceId"), restored.reply.at("workspaceId"));
  EXPECT_EQ(snapshot.at("records").at("members").size(), 1u);
  const Json& history = snapshot.at("records").at("audit_logs");
  EXPECT_TRUE(std::any_of(history.begin(), history.end(), [](const Json& row) {
    return row.value("action", "") == "backup.restored" &&
           row.at("new_data") == Json{{"file_name", "nakala.ferno"}, {"safety_copy", nullptr}};
  })) << history.dump();
  // The history entry was added to the restored group, not to the backup the user picked.
  EXPECT_EQ(read_file(file), bytes);

  // Restoring the same file again finds the group it added.
  const CommandOutcome again = dispatch(other, other_state, "desktop_restore_backup", "{}");
  EXPECT_EQ(again.reply.value("status", ""), "confirm");
}

// Moves the clock by a day to get two daily copies, then restores the newer one by name, without a
// file dialog.
TEST_F(Backups, ASafetyCopyIsRestoredAfterConfirmation) {
  // The day is shared with the clock function, so raising it here moves the application's clock as
  // well.
  auto day = std::make_shared<std::chrono::sys_days>(std::chrono::year(2024) / 5 / 4);
  app_.safety_copies.clock = [day] { return *day + std::chrono::hours(9); };
  create_and_open();
  add_member("Amina");  // the day's copy is taken before this write: it holds no member
  *day += std::chrono::days(1);
  add_member("Baraka");  // this day's copy holds Amina

  const Json copies = ok("desktop_list_safety_copies").at("copies");
  ASSERT_EQ(copies.size(), 2u) << copies.dump();
  // The newest copy comes first in the list.
  EXPECT_EQ(copies[0].at("fileName"), "daily-2024-05-05.ferno");
  EXPECT_EQ(copies[0].at("madeOn"), "2024-05-05");
  EXPECT_EQ(copies[0].at("kind"), "daily");

  const Json offer = ok("desktop_restore_safety_copy", {{"fileName", "daily-2024-05-05.ferno"}});
  EXPECT_EQ(offer.value("status", ""), "confirm");
  confirm(offer);
  // Baraka is gone because the copy of 5 May was taken just before that day's first write.
  EXPECT_EQ(member_names(), std::vector<std::string>{"Amina"});

  // A path that climbs out of the folder, a well-formed name without a file and a name of another
  // form all get the same answer, so the reply does not tell them apart.
  for (const char* name : {"../../ferno-global.sqlite3", "daily-2024-01-01.ferno", "notes.txt", ""}) {
    EXPECT_EQ(error("desktop_restore_safety_copy", {{"fileName", name}}), "Nakala hii ya usalama haipatikani.") << name;
  }
}

}  // namespace
}  // namespace ferno::testing
