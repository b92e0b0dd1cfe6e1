/*
 * Creates a new group as a database file of its own and writes its rows. desktop_create_workspace
 * checks the input, makes the file, fills it in one transaction, then registers it and sets the
 * session, in that order, so a failure while filling never leaves a registered group or a session.
 * The seed functions build JSON objects from one shared NewGroup, and seed_group passes them
 * through insert_record, where the guard sees each row before it is stored.
 */
#include "host/workspace_create.h"

#include <algorithm>
#include <chrono>
#include <system_error>

#include "host/host_ids.h"
#include "host/registry.h"
#include "host/session.h"
#include "host/text.h"
#include "host/workspace_db.h"

namespace ferno {
namespace {

// These limits count UTF-8 bytes, not characters: an accented letter of two bytes counts as two.
constexpr std::size_t kMinNameBytes = 3;
constexpr std::size_t kMaxNameBytes = 120;
constexpr std::size_t kMaxEmailBytes = 254;

// What the seed functions read. Both ids and `now` must be set before seed_group runs, as the rows
// refer to each other through them.
struct NewGroup {
  std::string name;
  std::string email;
  std::string phone;
  std::string organization_id;
  std::string cycle_id;
  Clock::time_point now;
};

std::string slug_of(const std::string& name) {
  std::string slug = lowercase_unicode(name);
  // Only the plain space is replaced, one hyphen for each: "Umoja wa Mama" gives "umoja-wa-mama",
  // and two spaces in a row give two hyphens.
  std::replace(slug.begin(), slug.end(), ' ', '-');
  return slug;
}

Json organization_seed(const NewGroup& group) {
  // insert_record keeps a string "id", so the row is stored under the same id that the other seeds
  // carry as organization_id.
  return {{"id", group.organization_id},
          {"name", group.name},
          {"slug", slug_of(group.name)},
          {"phone", group.phone},
          {"email", group.email},
          {"address", ""},
          {"registration_number", ""},
          {"status", "active"},
          {"group_type", "vicoba"},
          {"currency_code", "TZS"},
          {"financial_year", utc_year(group.now)},
          {"opening_cash", 0}};
}

Json cycle_seed(const NewGroup& group) {
  return {{"id", group.cycle_id},
          {"organization_id", group.organization_id},
          {"name", "Mzunguko wa sasa"},
          {"starts_on", iso_date(group.now)},
          {"ends_on", iso_date(group.now + std::chrono::days(365))},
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
          {"status", "active"}};
}

// No "id" is given here or in category_seed, so insert_record makes a new one for each row.
Json fine_type_seed(const NewGroup& group, const char* name, const char* description, int amount,
                    const char* automation_code) {
  return {{"organization_id", group.organization_id},
          {"name", name},
          {"description", description},
          {"default_amount", amount},
          {"automation_code", automation_code},
          {"is_active", true}};
}

Json category_seed(const NewGroup& group, const char* kind, const char* name) {
  return {{"organization_id", group.organization_id},
          {"kind", kind},
          {"name", name},
          {"description", ""},
          {"is_active", true}};
}

// Opens no transaction itself: the caller must hold one, or a failure midway would leave the
// earlier rows stored. The organization goes in first, ahead of the rows that carry its id.
void seed_group(Connection& workspace, const NewGroup& group) {
  RowGuard guard(workspace);
  seed_record(workspace, guard, "organizations", organization_seed(group));
  seed_record(workspace, guard, "cycles", cycle_seed(group));
  seed_record(workspace, guard, "cash_accounts",
      {{"organization_id", group.organization_id}, {"name", "Taslimu"}, {"account_type", "cash"}, {"is_active", true}});
  seed_record(workspace, guard, "fine_types",
              fine_type_seed(group, "Kuchelewa mkutano", "Kufika baada ya muda uliopangwa.", 5000, "late_meeting"));
  seed_record(workspace, guard, "fine_types",
              fine_type_seed(group, "Kutohudhuria bila taarifa", "Kutokuwepo bila ruhusa au taarifa.", 10000,
                             "absent_meeting"));
  seed_record(workspace, guard, "fine_types",
              fine_type_seed(group, "Kuchelewa mchango", "Kutowasilisha mchango kwa wakati.", 5000, ""));
  seed_record(workspace, guard, "transaction_categories", category_seed(group, "income", "Mapato mengine"));
  seed_record(workspace, guard, "transaction_categories", category_seed(group, "expense", "Matumizi ya uendeshaji"));
  seed_record(workspace, guard, "jamii_payout_reasons",
              {{"organization_id", group.organization_id},
               {"name", "Dharura ya afya"},
               {"description", "Msaada wa afya kwa mwanachama."},
               {"is_active", true}});
}

// Writes to local_users, not `records`, so neither the row guard nor the change log triggers take
// part. The group's name fills display_name, which the schema requires.
void insert_chairperson(Connection& workspace, const std::string& user_id, const NewGroup& group) {
  with_database_prefix("Akaunti haijahifadhiwa: ", [&] {
    workspace
        .prepare(
            "INSERT INTO local_users (id, display_name, email, phone, role, password_hash, created_at) "
            "VALUES (?1, ?2, ?3, ?4, 'chairperson', ?5, ?6)")
        .bind(1, user_id)
        .bind(2, group.name)
        .bind(3, group.email)
        .bind(4, group.phone)
        .bind(5, "local-only")
        .bind(6, host_timestamp(group.now))
        .run();
  });
}

void create_workspaces_directory(const std::filesystem::path& directory) {
  std::error_code error;
  // A directory that exists already is no error here; a real failure reaches the user as a
  // CommandError with the system's text.
  std::filesystem::create_directories(directory, error);
  if (error) throw CommandError(error.message());
}

}  // namespace

Json insert_record(Connection& workspace, RowGuard& guard, std::string_view table, const Json& value) {
  if (!value.is_object()) throw CommandError("Rekodi si halali.");
  Json record = value;
  const auto id = record.find("id");
  // An "id" of another type, such as a number, is replaced and not converted, so the key column
  // and the payload hold the same text.
  const std::string row_id = id != record.end() && id->is_string() ? id->get<std::string>() : new_host_id();
  record["id"] = row_id;
  // Tests presence only: a "created_at" that is there stays as given, whatever its type.
  if (!record.contains("created_at")) record["created_at"] = host_timestamp_now();
  guard.check_new(table, record);
  // A plain INSERT fails on a key that exists. INSERT OR REPLACE would drop the old row without
  // its delete trigger and put the table totals wrong. ?4 fills both time columns with the time of
  // writing, even when the payload brings its own "created_at".
  with_database_prefix(kRecordNotStoredPrefix, [&] {
    workspace
        .prepare("INSERT INTO records (table_name, id, payload, created_at, updated_at) VALUES (?1, ?2, ?3, ?4, ?4)")
        .bind(1, table)
        .bind(2, row_id)
        .bind(3, json_text(record))
        .bind(4, host_timestamp_now())
        .run();
  });
  return record;
}

void seed_record(Connection& workspace, RowGuard& guard, std::string_view table, const Json& value) {
  insert_record(workspace, guard, table, value);
}

void update_record(Connection& workspace, RowGuard& guard, std::string_view table, std::string_view id,
                   const Json& stored, const Json& row, std::string_view updated_at) {
  // Must come before the write, so that a refusal by exception leaves the stored row as it was.
  guard.check_change(table, stored, row);
  // The created_at column is left alone, so the row keeps its place in creation order. No prefix
  // is added to a database failure, unlike in insert_record, and nothing here looks at whether a
  // row matched the key.
  workspace.prepare("UPDATE records SET payload = ?1, updated_at = ?2 WHERE table_name = ?3 AND id = ?4")
      .bind(1, json_text(row))
      .bind(2, updated_at)
      .bind(3, table)
      .bind(4, id)
      .run();
}

Json desktop_create_workspace(const Application& app, DesktopState& state, const std::string& organization_name,
                              const std::string& email, const std::string& phone) {
  NewGroup group;
  // Trimmed before it is measured, so two letters padded with spaces are still too short.
  group.name = trim_unicode(organization_name);
  if (group.name.size() < kMinNameBytes || group.name.size() > kMaxNameBytes) {
    throw CommandError("Weka jina kamili la kikundi.");
  }
  if (email.find('@') == std::string::npos || email.size() > kMaxEmailBytes) {
    throw CommandError("Weka barua pepe sahihi.");
  }
  // The email column's NOCASE folds ASCII letters only; lower-casing here covers the others too.
  group.email = lowercase_unicode(trim_unicode(email));
  group.phone = trim_unicode(phone);

  // Opened before anything is created, so a registry that cannot be opened leaves no new file
  // behind.
  Connection registry = global_db(app);
  const std::string workspace_id = new_host_id();
  // Named after the new id, so groups with the same name get separate files and no typed text
  // enters the path.
  const std::string database_file = workspace_id + ".sqlite3";
  const std::filesystem::path directory = workspaces_dir(app);
  create_workspaces_directory(directory);
  Connection workspace = create_workspace_file(directory / database_file);

  const std::string user_id = new_host_id();
  // Read once, so the financial year, the cycle's dates, the chairperson's creation time and the
  // registration time agree.
  group.now = Clock::now();
  {
    // The chairperson and the seeds are kept together or not at all: an exception before commit()
    // rolls them back.
    Transaction transaction(workspace);
    insert_chairperson(workspace, user_id, group);
    group.organization_id = new_host_id();
    group.cycle_id = new_host_id();
    seed_group(workspace, group);
    transaction.commit();
  }
  // The registry is a separate database that the transaction above does not cover, so the group is
  // listed only after its rows are committed. The session follows last, so it never names an
  // unregistered group.
  register_workspace(registry, {workspace_id, group.name, database_file, host_timestamp(group.now)});
  set_session(state, LocalSession{workspace_id, user_id});
  return login_result(workspace_id, user_id, group.name);
}

}  // namespace ferno
