// Automatic safety copies: one before the first write of each day, the rotation that keeps
// seven daily and four weekly copies, and the low-disk rule that skips a copy but never a write.

#include "host/safety_copies.h"

#include <fstream>
#include <memory>

#include "scripted_dialogs.h"
#include "test_support.h"

namespace ferno::testing {
namespace {

using Days = std::vector<std::string>;

// Gives zero-padded YYYY-MM-DD text, for which text order is also date order.
std::string day_text(std::chrono::sys_days day) {
  const std::chrono::year_month_day date(day);
  // Ten characters and the closing NUL.
  char text[11];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()));
  return text;
}

// Oldest day first; a count of 0 gives an empty list.
Days consecutive(std::chrono::sys_days first, int count) {
  Days days;
  for (int i = 0; i < count; ++i) days.push_back(day_text(first + std::chrono::days(i)));
  return days;
}

constexpr std::chrono::sys_days kMay1st = std::chrono::year(2024) / 5 / 1;

// Weeks run from Monday to Sunday. For 2 to 31 May the seven newest days are 25 to 31, so the
// weekly picks are the 24th, the newest day left in its week, and then the Sundays 19, 12 and 5.
// In the last case 31 March falls in a fifth week and is dropped.
TEST(WeeklyCopyDays, NewestCopyOfEachOfFourWeeksBeforeTheSevenNewestDays) {
  Days shuffled = consecutive(kMay1st + std::chrono::days(1), 30);
  // Only the order changes, and one day is repeated below, so the answer must equal that of the
  // case before.
  std::reverse(shuffled.begin() + 10, shuffled.end());
  shuffled.push_back("2024-05-12");
  const struct {
    const char* name;
    Days days;
    Days weekly;
  } cases[] = {
      {"seven days or fewer", consecutive(kMay1st, 7), {}},
      {"thirty days in a row",
       consecutive(kMay1st + std::chrono::days(1), 30),
       {"2024-05-24", "2024-05-19", "2024-05-12", "2024-05-05"}},
      {"out of order, one day twice", shuffled, {"2024-05-24", "2024-05-19", "2024-05-12", "2024-05-05"}},
      {"weeks without copies are skipped",
       {"2024-06-30", "2024-06-29", "2024-06-28", "2024-06-27", "2024-06-26", "2024-06-25", "2024-06-24", "2024-06-10",
        "2024-06-09", "2024-05-20", "2024-04-01", "2024-03-31", "2024-03-01"},
       {"2024-06-10", "2024-06-09", "2024-05-20", "2024-04-01"}},
  };
  for (const auto& c : cases) EXPECT_EQ(weekly_copy_days(c.days), c.weekly) << c.name;
}

class SafetyCopies : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    // The lambda shares the pointer, so moving *day_ in a test moves the application's clock. It
    // is set before the group is created, so that step already runs on the scripted day.
    app_.safety_copies.clock = [day = day_] { return *day + std::chrono::hours(20); };
    workspace_id_ = create_group().at("workspaceId").get<std::string>();
  }

  void add_member(const std::string& name) { mutate(request("members", "insert", {{"full_name", name}})); }
  std::filesystem::path copies_dir() const { return data_dir() / "backups" / workspace_id_; }
  // A copy is a complete database, so it can be opened and counted directly.
  long long members_in(const std::filesystem::path& file) {
    Connection copy = Connection::open(file);
    return count_rows(copy, "SELECT count(*) FROM records WHERE table_name = 'members'");
  }

  std::shared_ptr<std::chrono::sys_days> day_ =
      std::make_shared<std::chrono::sys_days>(std::chrono::year(2024) / 4 / 1);
  std::string workspace_id_;
};

TEST_F(SafetyCopies, FirstWriteOfEachDayCopiesTheFileAsItWasAndSevenDailyAndFourWeeklyAreKept) {
  for (int day = 0; day < 60; ++day) {
    const std::filesystem::path copy = copies_dir() / ("daily-" + day_text(*day_) + ".ferno");
    // Holds on the first day too: creating the group makes no copy by itself.
    EXPECT_FALSE(std::filesystem::exists(copy));
    add_member("Asubuhi " + std::to_string(day));
    ASSERT_TRUE(std::filesystem::exists(copy)) << copy;
    // Two members are added each day, so on day 3 the copy holds 6, without that morning's.
    EXPECT_EQ(members_in(copy), 2 * day) << "the copy holds the group as it was before the day's first write";
    const auto written = std::filesystem::last_write_time(copy);
    add_member("Jioni " + std::to_string(day));
    EXPECT_EQ(std::filesystem::last_write_time(copy), written) << "one copy a day";
    *day_ += std::chrono::days(1);
  }

  const Json copies = ok("desktop_list_safety_copies").at("copies");
  Json expected = Json::array();
  // The 60 days from 1 April end on 30 May, so the daily copies are those of 24 to 30 May.
  // Inserting at the front puts the newest first.
  for (const std::string& made_on : consecutive(std::chrono::year(2024) / 5 / 24, 7)) {
    expected.insert(expected.begin(), Json{{"madeOn", made_on}, {"kind", "daily"}});
  }
  for (const char* made_on : {"2024-05-23", "2024-05-19", "2024-05-12", "2024-05-05"}) {
    expected.push_back({{"madeOn", made_on}, {"kind", "weekly"}});
  }
  Json listed = Json::array();
  for (const Json& copy : copies) {
    listed.push_back({{"madeOn", copy.at("madeOn")}, {"kind", copy.at("kind")}});
    // A copy that is kept as weekly retains its daily file name; only the reported kind changes.
    EXPECT_EQ(copy.at("fileName"), "daily-" + copy.at("madeOn").get<std::string>() + ".ferno");
    EXPECT_EQ(copy.at("bytes"), std::filesystem::file_size(copies_dir() / copy.at("fileName").get<std::string>()));
  }
  EXPECT_EQ(listed, expected);
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(copies_dir()))
    files += entry.path().extension() == ".ferno";
  // Counts the files themselves, so older copies must be deleted and not merely left out of the
  // list.
  EXPECT_EQ(files, kDailyCopiesKept + kWeeklyCopiesKept);
}

TEST_F(SafetyCopies, LowDiskSkipsTheCopyAndSaysSoOnceADayWhileWritesGoOn) {
  // More bytes than any real disk has free, so every automatic copy is skipped.
  app_.safety_copies.min_free_bytes = std::uint64_t{1} << 62;
  add_member("Amina");
  add_member("Baraka");
  *day_ += std::chrono::days(1);
  add_member("Chausiku");

  EXPECT_EQ(records("members").size(), 3u);
  const Json listed = ok("desktop_list_safety_copies");
  EXPECT_EQ(listed.at("copies"), Json::array());
  // 2^62 bytes divided by 2^20 is 4398046511104 MB.
  const std::string limit = std::to_string((std::uint64_t{1} << 62) / (1024 * 1024));
  // Three writes on two days give two notes, newest first: Baraka's write on the first day adds
  // none.
  EXPECT_EQ(
      listed.at("notes"),
      (Json{{{"date", "2024-04-02"},
             {"text", "Nakala ya usalama ya 2024-04-02 haikuhifadhiwa: nafasi iliyobaki kwenye diski ni chini ya " +
                          limit + " MB."}},
            {{"date", "2024-04-01"},
             {"text", "Nakala ya usalama ya 2024-04-01 haikuhifadhiwa: nafasi iliyobaki kwenye diski ni chini ya " +
                          limit + " MB."}}}));

  // A restore that cannot keep the current file first does not go on.
  auto dialogs = std::make_shared<ScriptedDialogs>();
  app_.file_dialogs = dialogs;
  // Both dialogs answer with the same path, so the restore is offered the backup just saved.
  dialogs->save_answer = dialogs->open_answer = user_dir() / "nakala.ferno";
  ok("desktop_save_backup");
  // Added after the backup, so a restore that went ahead would lose this member.
  add_member("Dotto");
  const Json offer = ok("desktop_restore_backup");
  EXPECT_EQ(error("desktop_confirm_restore", {{"token", offer.at("token")}, {"confirm", true}}),
            "Nakala haijarejeshwa: nafasi iliyobaki kwenye diski ni chini ya " + limit +
                " MB, hivyo nakala ya usalama ya data ya sasa haiwezi kuhifadhiwa.");
  // The three earlier members and Dotto: the refused restore left the current data in place.
  EXPECT_EQ(records("members").size(), 4u);
}

}  // namespace
}  // namespace ferno::testing
