/*
 * Checks rows about to be written against their table's rules and throws CommandError with the
 * refusal text at the first break. The guard is itself the RowLinks that first_rule_break asks
 * about other rows, and it answers from the workspace database and from two caches: rows known to
 * exist and counts of references per table. Each row that passes is entered in the caches, so
 * later checks by the same guard take it into account.
 */
#include "host/row_guard.h"

#include "host/failure.h"
#include "host/payload_member.h"

namespace ferno {
namespace {

// Missing, null and non-string values all give a null pointer, as does a row that is not an
// object.
const Json* text_field(const Json& row, std::string_view field) {
  if (!row.is_object()) return nullptr;
  const auto found = row.find(field);
  return found != row.end() && found->is_string() ? &*found : nullptr;
}

}  // namespace

void RowGuard::check_new(std::string_view table, const Json& row) { check(table, row, nullptr); }

void RowGuard::check_change(std::string_view table, const Json& stored, const Json& row) {
  // A stored payload that is not an object has no fields to compare with, so the row is then
  // checked in full, as a new one is.
  check(table, row, stored.is_object() ? &stored : nullptr);
}

void RowGuard::check(std::string_view table, const Json& row, const Json* stored) {
  if (!enforce_) return;
  const TableRules* rules = table_rules(table);
  // Tables without rules and rows that are not objects pass unchecked and leave the caches alone.
  if (rules == nullptr || !row.is_object()) return;
  const Json::object_t* before = stored == nullptr ? nullptr : &stored->get_ref<const Json::object_t&>();
  const std::optional<RuleBreak> broken = first_rule_break(*rules, row.get_ref<const Json::object_t&>(), before, *this);
  if (broken) throw CommandError(refusal_text(table, *broken));
  // Done only after the rules have passed; counted earlier, a new row's own reference would look
  // taken.
  keep_references(table, row, stored);
  const Json* id = text_field(row, "id");
  // From here on, rows checked by this guard may point at this one without a database lookup.
  if (id != nullptr) known_rows_.insert(row_key(table, id->get_ref<const std::string&>()));
}

bool RowGuard::row_exists(std::string_view table, std::string_view id) {
  std::string key = row_key(table, id);
  if (known_rows_.contains(key)) return true;
  if (!row_lookup_) row_lookup_.emplace(workspace_.prepare("SELECT 1 FROM records WHERE table_name = ?1 AND id = ?2"));
  // The statement is prepared once and reused. SQLite refuses new bindings on a statement that has
  // been stepped and not reset.
  row_lookup_->reset();
  if (!row_lookup_->bind(1, table).bind(2, id).step()) return false;
  // Only hits are remembered. A missing row is looked up again next time, since it may have been
  // written by then.
  known_rows_.insert(std::move(key));
  return true;
}

bool RowGuard::reference_taken(std::string_view table, std::string_view field, std::string_view reference) {
  const auto& counted = references(table, field);
  const auto found = counted.find(std::string(reference));
  // A count that has fallen to zero stays in the map, so finding an entry is not enough to call
  // the reference taken.
  return found != counted.end() && found->second > 0;
}

std::unordered_map<std::string, int>& RowGuard::references(std::string_view table, std::string_view field) {
  // The cache is keyed by table alone, so each table must be asked about one reference field only.
  // The table is scanned on the first call and later ones return the kept counts.
  const auto [slot, added] = references_.try_emplace(std::string(table));
  if (!added) return slot->second;
  // Every row of the table is read, so only the one member is looked for in each payload, not
  // the whole payload parsed; a payload that is not an object holds no reference.
  const std::string quoted_field = "\"" + std::string(field) + "\"";
  PayloadMemberReader reader;
  Statement statement = workspace_.prepare("SELECT payload FROM records WHERE table_name = ?1");
  statement.bind(1, table);
  while (statement.step()) {
    if (const auto reference = reader.member_text(statement.text(0), quoted_field)) ++slot->second[std::string(*reference)];
  }
  return slot->second;
}

void RowGuard::keep_references(std::string_view table, const Json& row, const Json* stored) {
  const TableRules* rules = table_rules(table);
  const FieldRule* rule = rules == nullptr ? nullptr : reference_field(*rules);
  if (rule == nullptr) return;
  const Json* now = text_field(row, rule->field);
  const Json* before = stored == nullptr ? nullptr : text_field(*stored, rule->field);
  if (now != nullptr && before != nullptr && *now == *before) return;
  // Only a table whose references were read needs them kept; the next read sees the writes.
  const auto found = references_.find(std::string(table));
  if (found == references_.end()) return;
  // Counts, not a set, because stored rows may share a reference: when one of two holders changes,
  // 2 becomes 1 and the reference is still taken.
  if (before != nullptr) --found->second[before->get<std::string>()];
  if (now != nullptr) ++found->second[now->get<std::string>()];
}

}  // namespace ferno
