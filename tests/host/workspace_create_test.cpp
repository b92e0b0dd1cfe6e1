// Creating a group: checks, the chairperson, the nine seeded rows, registration, session.

#include <fstream>

#include "host/host_ids.h"
#include "test_support.h"

namespace ferno::testing {
namespace {

// Creates groups through the command and returns the raw outcome, so refusals can be examined as
// well as successes. The phone is fixed and has spaces around it; the tests expect it stored as
// `0712`, which covers trimming.
class WorkspaceCreate : public HostTest {
 protected:
  CommandOutcome create(const std::string& name, const std::string& email) {
    return call("desktop_create_workspace", {{"organizationName", name}, {"email", email}, {"phone", " 0712 "}});
  }
};

struct CreateCase {
  std::string name;
  std::string email;
  const char* error;  // nullptr when accepted
  // GoogleTest finds this by argument-dependent lookup when it prints a parameter. Sizes and the
  // first four bytes keep the names of the long cases readable.
  friend void PrintTo(const CreateCase& c, std::ostream* out) {
    *out << c.name.size() << "-byte name " << c.name.substr(0, 4) << ", " << c.email.size() << "-byte e-mail";
  }
};

class CreateChecks : public WorkspaceCreate, public ::testing::WithParamInterface<CreateCase> {};

// One body serves both outcomes: an accepted case ends after the success check, a refused one must
// give the exact text.
TEST_P(CreateChecks, NameAndEmailLimits) {
  const CommandOutcome outcome = create(GetParam().name, GetParam().email);
  if (GetParam().error == nullptr) {
    EXPECT_TRUE(outcome.ok) << outcome.error;
    return;
  }
  EXPECT_EQ(outcome.error, GetParam().error);
  // Set-up makes only the user directory, so the data directory being absent proves that the
  // checks run before anything is created.
  EXPECT_FALSE(std::filesystem::exists(data_dir())) << "a refused creation touched the disk";
}

// `times` counts pieces, not bytes: sixty copies of a two-byte character make 120 bytes.
std::string repeat(const std::string& piece, std::size_t times) {
  std::string text;
  for (std::size_t i = 0; i < times; ++i) text += piece;
  return text;
}

// A name is measured in bytes after trimming: `  ab  ` leaves 2 and is refused, 3 and 120 pass,
// 121 fails. Sixty two-byte characters make 120 bytes and pass, sixty-one make 122 and fail. An
// e-mail needs an `@` and is measured before trimming: 253 letters and the `@` make 254 bytes and
// pass, while one leading space makes 255 and fails.
INSTANTIATE_TEST_SUITE_P(
    Limits, CreateChecks,
    ::testing::Values(CreateCase{"  ab  ", "a@b", "Weka jina kamili la kikundi."}, CreateCase{"abc", "a@b", nullptr},
                      CreateCase{repeat("a", 120), "a@b", nullptr},
                      CreateCase{repeat("a", 121), "a@b", "Weka jina kamili la kikundi."},
                      CreateCase{repeat("\xC3\xA9", 60), "a@b", nullptr},
                      CreateCase{repeat("\xC3\xA9", 61), "a@b", "Weka jina kamili la kikundi."},
                      CreateCase{"Upendo", "mwenyekiti.example.com", "Weka barua pepe sahihi."},
                      CreateCase{"Upendo", " " + repeat("a", 253) + "@", "Weka barua pepe sahihi."},
                      CreateCase{"Upendo", repeat("a", 253) + "@", nullptr}));

TEST_F(WorkspaceCreate, WritesChairpersonRegistryRowAndSession) {
  // Taken before the command, so the stored creation time cannot lie earlier than this.
  const Clock::time_point before = Clock::now();
  // Outer spaces are expected to go from both values, but only the e-mail is turned to lower case.
  const CommandOutcome outcome = create("  Kikundi cha Upendo ", "  Mwenyekiti@Example.COM ");
  ASSERT_TRUE(outcome.ok) << outcome.error;
  const Json& login = outcome.reply;
  const std::string workspace_id = login.at("workspaceId");
  const std::string user_id = login.at("userId");
  EXPECT_EQ(login.at("displayName"), "Kikundi cha Upendo");
  EXPECT_TRUE(std::filesystem::exists(workspace_file(workspace_id)));

  Connection workspace = open_workspace_db(workspace_id);
  Statement user = workspace.prepare(
      "SELECT id, display_name, email, phone, role, password_hash, is_active, created_at FROM local_users");
  ASSERT_TRUE(user.step());
  EXPECT_EQ(user.text(0), user_id);
  EXPECT_EQ(user.text(1), "Kikundi cha Upendo");
  EXPECT_EQ(user.text(2), "mwenyekiti@example.com");
  EXPECT_EQ(user.text(3), "0712");
  EXPECT_EQ(user.text(4), "chairperson");
  EXPECT_EQ(user.text(5), "local-only");
  EXPECT_EQ(user.text(6), "1");
  // This compares texts, which gives time order because both timestamps have the same layout.
  EXPECT_GE(std::string(user.text(7)), host_timestamp(before));
  // A second step without a row proves that the chairperson is the only user.
  EXPECT_FALSE(user.step());

  const Json workspaces = ok("desktop_bootstrap").at("workspaces");
  ASSERT_EQ(workspaces.size(), 1u);
  EXPECT_EQ(workspaces[0].at("id"), workspace_id);
  EXPECT_EQ(workspaces[0].at("name"), "Kikundi cha Upendo");
  Connection registry = open_registry_db();
  // The registry holds the bare file name and not a path.
  EXPECT_EQ(
      count_rows(registry, "SELECT count(*) FROM workspaces WHERE database_file = '" + workspace_id + ".sqlite3'"), 1);

  // No login command comes in between, so this succeeds only if creating the group also opened the
  // session.
  const Json snapshot = ok("desktop_snapshot");
  EXPECT_EQ(snapshot.at("user"), Json({{"id", user_id},
                                       {"displayName", "Kikundi cha Upendo"},
                                       {"email", "mwenyekiti@example.com"},
                                       {"phone", "0712"},
                                       {"role", "chairperson"}}));
}

TEST_F(WorkspaceCreate, SeedsExactlyTheStartingRows) {
  const Clock::time_point now = Clock::now();
  ASSERT_TRUE(create("Kikundi cha Upendo", "a@b.tz").ok);
  const Json tables = ok("desktop_snapshot").at("records");
  std::vector<std::string> names;
  std::size_t rows = 0;
  // Counts the rows over all tables. The nine are one each in `cash_accounts`, `cycles`,
  // `jamii_payout_reasons` and `organizations`, two in `transaction_categories` and three in
  // `fine_types`.
  for (const auto& [name, payloads] : tables.items()) {
    names.push_back(name);
    rows += payloads.size();
  }
  EXPECT_EQ(names, (std::vector<std::string>{"cash_accounts", "cycles", "fine_types", "jamii_payout_reasons",
                                             "organizations", "transaction_categories"}));
  EXPECT_EQ(rows, 9u);

  Json organization = tables.at("organizations").at(0);
  // Kept before the key is erased, because the other seeded rows must refer to this id.
  const std::string organization_id = organization.at("id");
  // The id and the creation time differ on every run. With them removed the whole object can be
  // compared, which also catches a missing or an additional field.
  organization.erase("id");
  organization.erase("created_at");
  EXPECT_EQ(organization, Json({{"name", "Kikundi cha Upendo"},
                                {"slug", "kikundi-cha-upendo"},
                                {"phone", "0712"},
                                {"email", "a@b.tz"},
                                {"address", ""},
                                {"registration_number", ""},
                                {"status", "active"},
                                {"group_type", "vicoba"},
                                {"currency_code", "TZS"},
                                {"financial_year", utc_year(now)},
                                {"opening_cash", 0}}));

  Json cycle = tables.at("cycles").at(0);
  // Only the type of these two can be checked, and it has to happen before they are erased for the
  // comparison.
  EXPECT_TRUE(cycle.at("id").is_string());
  EXPECT_TRUE(cycle.at("created_at").is_string());
  cycle.erase("id");
  cycle.erase("created_at");
  EXPECT_EQ(cycle, Json({{"organization_id", organization_id},
                         {"name", "Mzunguko wa sasa"},
                         {"starts_on", iso_date(now)},
                         {"ends_on", iso_date(now + std::chrono::days(365))},
                         {"share_price", 10000},
                         {"max_shares_per_meeting", 10},
                         {"default_interest_rate", 10},
                         {"default_loan_months", 6},
                         {"grace_period_days", 7},
                         {"accounting_basis", "cash"},
                         {"jamii_contribution_per_meeting", 0},
                         {"max_jamii_payments_per_meeting", 1},
                         {"jamii_end_treatment", "carry_forward"},
                         {"policy_snapshot", Json::object()},
                         {"status", "active"}}));

  // Takes the row by value, so erasing keys leaves `tables` untouched for the later checks.
  const auto without_keys = [](Json row) {
    row.erase("id");
    row.erase("created_at");
    return row;
  };
  EXPECT_EQ(
      without_keys(tables.at("cash_accounts").at(0)),
      Json({{"organization_id", organization_id}, {"name", "Taslimu"}, {"account_type", "cash"}, {"is_active", true}}));
  const Json fine_types = tables.at("fine_types");
  ASSERT_EQ(fine_types.size(), 3u);
  const char* fine_names[] = {"Kuchelewa mkutano", "Kutohudhuria bila taarifa", "Kuchelewa mchango"};
  const int amounts[] = {5000, 10000, 5000};
  const char* codes[] = {"late_meeting", "absent_meeting", ""};
  // The three arrays are read in parallel: index 1 is the absence fine with amount 10000 and code
  // `absent_meeting`. The loop also fixes the order in which the rows are listed.
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(fine_types[i].at("name"), fine_names[i]);
    EXPECT_EQ(fine_types[i].at("default_amount"), amounts[i]);
    EXPECT_EQ(fine_types[i].at("automation_code"), codes[i]);
    EXPECT_EQ(fine_types[i].at("is_active"), true);
    EXPECT_EQ(fine_types[i].at("organization_id"), organization_id);
  }
  EXPECT_EQ(fine_types[1].at("description"), "Kutokuwepo bila ruhusa au taarifa.");
  const Json categories = tables.at("transaction_categories");
  EXPECT_EQ(without_keys(categories.at(0)), Json({{"organization_id", organization_id},
                                                  {"kind", "income"},
                                                  {"name", "Mapato mengine"},
                                                  {"description", ""},
                                                  {"is_active", true}}));
  EXPECT_EQ(categories.at(1).at("name"), "Matumizi ya uendeshaji");
  EXPECT_EQ(without_keys(tables.at("jamii_payout_reasons").at(0)),
            Json({{"organization_id", organization_id},
                  {"name", "Dharura ya afya"},
                  {"description", "Msaada wa afya kwa mwanachama."},
                  {"is_active", true}}));
}

// Two spaces become two hyphens and are not merged, and the tab stays a tab. Lower case reaches
// beyond ASCII: the bytes C3 84 (Ä) become C3 A4 (ä).
TEST_F(WorkspaceCreate, SlugReplacesEachSpaceOnly) {
  ASSERT_TRUE(create("Kikundi  CHA\tUpendo \xC3\x84", "a@b").ok);
  EXPECT_EQ(records("organizations").at(0).at("slug"), "kikundi--cha\tupendo-\xC3\xA4");
}

// Neither the name nor the e-mail has to be unique; the workspace id tells the groups apart. The
// older group is listed first.
TEST_F(WorkspaceCreate, SameNameTwiceMakesTwoGroups) {
  const Json first = create("Upendo", "a@b").reply;
  const Json second = create("Upendo", "a@b").reply;
  EXPECT_NE(first.at("workspaceId"), second.at("workspaceId"));
  const Json workspaces = ok("desktop_bootstrap").at("workspaces");
  ASSERT_EQ(workspaces.size(), 2u);
  EXPECT_EQ(workspaces[0].at("id"), first.at("workspaceId"));
  // The records come from the group created last, so its slug is the plain name, with no suffix
  // added for the repetition.
  EXPECT_EQ(records("organizations").at(0).at("slug"), "upendo");
}

TEST_F(WorkspaceCreate, BlockedWorkspacesDirectoryGivesTheSystemText) {
  std::filesystem::create_directories(data_dir());
  // A plain file now occupies the name where the host needs a directory. The temporary stream
  // closes at the end of this statement, so the file is complete before the command runs.
  std::ofstream(data_dir() / "workspaces") << "x";
  const CommandOutcome outcome = create("Upendo", "a@b");
  EXPECT_FALSE(outcome.ok);
  // The expected text is taken from the standard library, so it follows the wording of the
  // platform.
  EXPECT_EQ(outcome.error, std::make_error_code(std::errc::not_a_directory).message());
  // The failed creation leaves no registry entry, and the next check shows that it opened no
  // session either.
  EXPECT_EQ(ok("desktop_bootstrap").at("workspaces"), Json::array());
  EXPECT_EQ(error("desktop_snapshot"), "Kikao chako kimeisha. Ingia tena.");
}

TEST_F(WorkspaceCreate, RefusedRegistrationLeavesTheGroupUnlistedAndSignedOut) {
  // Makes the registry and its `workspaces` table exist, since a trigger can only be attached to
  // an existing table.
  ok("desktop_bootstrap");
  {
    // The inner scope ends this connection before the command under test uses the registry.
    Connection registry = open_registry_db();
    // `RAISE(ABORT)` undoes the insert and passes its message on, which the command must return
    // unchanged as its error.
    run_sql(registry, "CREATE TRIGGER refuse BEFORE INSERT ON workspaces BEGIN SELECT RAISE(ABORT, 'imezuiwa'); END");
  }
  const CommandOutcome outcome = create("Upendo", "a@b");
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.error, "imezuiwa");
  EXPECT_EQ(ok("desktop_bootstrap").at("workspaces"), Json::array());
  EXPECT_EQ(error("desktop_snapshot"), "Kikao chako kimeisha. Ingia tena.");
  // The complete but unregistered file stays where it was written.
  std::size_t files = 0;
  // Only files with this extension are counted, as SQLite can place journal files with longer
  // endings beside a database. The comparison adds 1 or 0.
  for (const auto& entry : std::filesystem::directory_iterator(data_dir() / "workspaces")) {
    files += entry.path().extension() == ".sqlite3";
  }
  EXPECT_EQ(files, 1u);
}

}  // namespace
}  // namespace ferno::testing
