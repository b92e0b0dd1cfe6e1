// `desktop_group_snapshot`: another group read while the session stays in its own group, and
// nothing written to the group read.

#include <fstream>
#include <iterator>
#include <map>

#include "host/snapshot.h"
#include "test_support.h"

namespace ferno::testing {
namespace {

// Binary mode keeps the bytes as stored, without newline translation. A file that can't be opened
// gives an empty string and no error.
std::string file_bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class GroupSnapshot : public HostTest {
 protected:
  // The order matters: create_group moves the session to the new group, and the insert goes to
  // whichever group is open. The member therefore has to be added before the second group is
  // created, which leaves the session in own_ and the member in other_.
  void SetUp() override {
    HostTest::SetUp();
    other_ = create_group("Umoja wa Akina Mama – Kibaha");
    mutate(request("members", "insert", {{"id", "m-kibaha"}, {"full_name", "Asha Juma"}}));
    own_ = create_group("Kikundi cha Upendo");
  }
  std::string other_id() const { return other_.at("workspaceId").get<std::string>(); }

  // Every file under the data folder but the WAL's companions, which a reader may leave empty.
  std::map<std::string, std::string> stored_files() const {
    // Keyed by path, so that comparing two of these maps also reveals files that were added or
    // removed, not just changed bytes.
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data_dir())) {
      const std::string name = entry.path().string();
      if (!entry.is_regular_file() || name.ends_with("-wal") || name.ends_with("-shm")) continue;
      files[name] = file_bytes(entry.path());
    }
    return files;
  }

  Json other_;
  Json own_;
};

TEST_F(GroupSnapshot, ReadsTheOtherGroupAsItsChairpersonWhileTheSessionStays) {
  const Json snapshot = ok("desktop_group_snapshot", {{"workspaceId", other_id()}});
  EXPECT_EQ(snapshot.at("workspaceId"), other_id());
  EXPECT_EQ(snapshot.at("workspaceName"), "Umoja wa Akina Mama – Kibaha");
  // The user is the other group's own user, not the one who is signed in.
  EXPECT_EQ(snapshot.at("user").at("id"), other_.at("userId"));
  EXPECT_EQ(snapshot.at("user").at("role"), "chairperson");
  EXPECT_EQ(snapshot.at("records").at("members").at(0).at("full_name"), "Asha Juma");
  EXPECT_EQ(snapshot.at("everyCycle"), true);

  const Json own = ok("desktop_snapshot");
  EXPECT_EQ(own.at("workspaceId"), own_.at("workspaceId"));
  // A table without rows is left out of records. The own group has no members, so a members key
  // here would mean that the session had slipped into the other group.
  EXPECT_FALSE(own.at("records").contains("members"));

  // The reply the window's text path sends is the same reply.
  const CommandTextOutcome text =
      dispatch_text(app_, state_, "desktop_group_snapshot", json_text(Json{{"workspaceId", other_id()}}));
  ASSERT_TRUE(text.ok) << text.error;
  EXPECT_EQ(Json::parse(text.reply_json), snapshot);
}

// As with the open group, the current cycle's scope leaves out what a closed cycle alone holds.
TEST_F(GroupSnapshot, TheCurrentCyclesScopeLeavesClosedCyclesRowsOut) {
  {
    // The connection lives only in this block, so it is gone before the commands below read the
    // same database.
    Connection other = open_workspace_db(other_id());
    const auto store = [&](const char* table, const char* id, const char* payload) {
      run_sql(other,
              "INSERT INTO records (table_name, id, payload, created_at, updated_at) VALUES (?1, ?2, ?3, ?4, ?4)",
              {table, id, payload, "2020-01-01T00:00:00.000Z"});
    };
    store("cycles", "old", R"({"id":"old","status":"closed","starts_on":"2020-01-01"})");
    store("share_transactions", "old-share", R"({"id":"old-share","cycle_id":"old","amount":1000})");
    // The open cycle lists what it carries from the closed one: nothing.
    run_sql(other,
            "UPDATE records SET payload = json_set(payload, '$.carried_records', json('{}')) "
            "WHERE table_name = 'cycles' AND id <> 'old'");
  }
  // Without a scope the command returns every cycle.
  const Json every = ok("desktop_group_snapshot", {{"workspaceId", other_id()}});
  const Json current = ok("desktop_group_snapshot", {{"workspaceId", other_id()}, {"scope", "current"}});
  EXPECT_EQ(every.at("records").at("share_transactions").size(), 1u);
  // The share belongs to the closed cycle alone, so the whole table disappears instead of staying
  // as an empty array.
  EXPECT_FALSE(current.at("records").contains("share_transactions"));
  EXPECT_EQ(current.at("everyCycle"), false);
  // Members are not bound to a cycle, so the narrower scope must not change them.
  EXPECT_EQ(current.at("records").at("members"), every.at("records").at("members"));
}

TEST_F(GroupSnapshot, WritesNothingToAnyFile) {
  const auto before = stored_files();
  ok("desktop_group_snapshot", {{"workspaceId", other_id()}});
  // The session's own group is also a valid target, and reading it must be just as free of writes.
  ok("desktop_group_snapshot", {{"workspaceId", own_.at("workspaceId")}});
  EXPECT_EQ(stored_files(), before);
}

TEST_F(GroupSnapshot, RefusesWhatASignInWouldRefuse) {
  {
    Connection other = open_workspace_db(other_id());
    // The group itself remains, so the refusal must come from its lack of an active user.
    run_sql(other, "UPDATE local_users SET is_active = 0", {});
  }
  struct Case {
    const char* what;
    Json arguments;
    bool signed_in;
    std::string refusal;
  };
  // The signed-out case has to stay last, because nothing signs in again after it. It names the
  // same group without an active user as the first case but expects the session message, so the
  // session is checked before the group's users.
  const Case cases[] = {
      {"a group without an active user", {{"workspaceId", other_id()}}, true,
       "Kikundi hiki hakina msimamizi anayeweza kuingia."},
      {"a group not on this computer", {{"workspaceId", "hakuna"}}, true, "Kikundi hakijapatikana kwenye kompyuta hii."},
      {"nobody signed in", {{"workspaceId", other_id()}}, false, "Kikao chako kimeisha. Ingia tena."},
  };
  for (const Case& item : cases) {
    if (!item.signed_in) ok("desktop_logout");
    EXPECT_EQ(error("desktop_group_snapshot", item.arguments), item.refusal) << item.what;
  }
}

}  // namespace
}  // namespace ferno::testing
