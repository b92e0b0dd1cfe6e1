#pragma once
// The rules every stored row keeps, one entry per domain table and field: what kind of value
// the field holds, whether it must be there, its range, and which table an id in it names.
// The table is data only; host/row_check.h applies it.

#include <cstdint>
#include <span>
#include <string_view>

namespace ferno {

enum class FieldKind {
  kText,         // a string
  kBoolean,      // true or false
  kObject,       // a JSON object
  kMoney,        // whole shillings: a JSON integer from 0 to kMaxShillings
  kSignedMoney,  // whole shillings that may be below 0: -kMaxShillings to kMaxShillings
  kSignedCents,  // shillings to two decimal places, from -kMaxShillings to kMaxShillings
  kMoneyMap,     // an object whose every value is kMoney
  kCount,        // a whole number from 0 to `max`
  kRate,         // a percentage: any number from 0 to 100
  kDecimal,      // any number from 0 to `max`
  kDate,         // a real calendar date written YYYY-MM-DD
  kInstant,      // a UTC time: the host's timestamp (+00:00) or the interface's (milliseconds, Z)
  kTimeOfDay,    // HH:MM, or HH:MM:SS
  kChoice,       // one of `choices`
  kRowId,        // the id of a stored row of the table `points_at`
  kReference,    // a label for people (a non-empty string) no other row of the table has
};

// Largest amount of money a field may hold, in shillings.
inline constexpr std::int64_t kMaxShillings = 1'000'000'000'000;

struct FieldRule {
  std::string_view field;
  FieldKind kind = FieldKind::kText;
  bool required = false;  // the key is always written
  bool nullable = false;  // JSON null is a written value too (an empty choice or link)
  std::int64_t max = 0;   // kCount and kDecimal
  std::string_view points_at;                 // kRowId
  std::span<const std::string_view> choices;  // kChoice
};

struct TableRules {
  std::string_view table;
  // The kind of record a person knows the table by, for lists of rows that break a rule.
  std::string_view record_kind;
  std::span<const FieldRule> fields;
};

// The rules of a domain table; null for a name that is not one.
const TableRules* table_rules(std::string_view table);

// Fields every table may carry: when the row was stored, and when it was reversed.
std::span<const FieldRule> common_field_rules();

// Every table's rules, in a fixed order.
std::span<const TableRules> all_table_rules();

// The field of `rules` that holds the table's reference, or null when it has none.
const FieldRule* reference_field(const TableRules& rules);

}  // namespace ferno
