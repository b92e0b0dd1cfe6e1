/*
 * Judges one JSON row against the field rules of its table and puts what is broken into words.
 * first_rule_break and rule_breaks both walk the common rules and then the table's own through
 * visit_rules, and hand each value to field_break, which settles absent and null values itself and
 * passes the others to FieldChecker. At each of these levels an empty string means that the rule
 * is kept. Nothing is stored between calls; questions about other rows go to the caller's
 * RowLinks.
 */
#include "host/row_check.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "host/json_equality.h"

namespace ferno {
namespace {

// The bound as the refusals quote it. The checks compare with kMaxShillings, so the two have to
// change together.
const std::string kMaxShillingsText = "1,000,000,000,000";

// A range running past the end gives false instead of reading beyond the text, so callers may ask
// before they know the length.
bool digits(std::string_view text, std::size_t from, std::size_t count) {
  if (from + count > text.size()) return false;
  for (std::size_t i = from; i < from + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  return true;
}

// Works only on characters that digits() has accepted: there is no test here, and another
// character would give a meaningless number. "07" gives 0 * 10 + 7 = 7.
int number_at(std::string_view text, std::size_t from, std::size_t count) {
  int value = 0;
  for (std::size_t i = from; i < from + count; ++i) value = value * 10 + (text[i] - '0');
  return value;
}

// 2000 and 2024 are leap years; 1900 is not, being divisible by 100 but not by 400.
bool leap_year(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// month must already be within 1 to 12, since it indexes the table directly.
int days_in_month(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && leap_year(year) ? 29 : kDays[month - 1];
}

// "HH:MM" at `from`, and ":SS" after it when `seconds`.
bool clock_at(std::string_view text, std::size_t from, bool seconds) {
  // The length is tested before the colon and the minutes are read. "09:30" at 0 needs from + 5 =
  // 5 characters, exactly what it has.
  if (!digits(text, from, 2) || text.size() < from + 5 || text[from + 2] != ':' || !digits(text, from + 3, 2)) {
    return false;
  }
  if (number_at(text, from, 2) > 23 || number_at(text, from + 3, 2) > 59) return false;
  if (!seconds) return true;
  // Seconds stop at 59, so a leap second such as "23:59:60" is refused.
  return text.size() >= from + 8 && text[from + 5] == ':' && digits(text, from + 6, 2) &&
         number_at(text, from + 6, 2) <= 59;
}

// Looks at the first ten characters only, so that an instant can go on after its date; what
// follows is for the caller to judge.
bool date_at(std::string_view text) {
  if (text.size() < 10 || !digits(text, 0, 4) || text[4] != '-' || !digits(text, 5, 2) || text[7] != '-' ||
      !digits(text, 8, 2)) {
    return false;
  }
  const int year = number_at(text, 0, 4);
  const int month = number_at(text, 5, 2);
  const int day = number_at(text, 8, 2);
  // The month is tested before days_in_month is called, which keeps its table index in range.
  // 2023-02-29 fails here because 29 is more than 28, and year 0000 fails the first test.
  return year >= 1 && month >= 1 && month <= 12 && day >= 1 && day <= days_in_month(year, month);
}

// A JSON integer within [low, high]; fractions and numbers written with an exponent are not.
enum class Whole { kYes, kNotWhole, kOutOfRange };

Whole whole_within(const Json& value, std::int64_t low, std::int64_t high) {
  // Unsigned numbers are tried first because is_number_integer is true for them too, and reading
  // 18446744073709551615 as a signed value would give -1, which a signed range would accept.
  if (value.is_number_unsigned()) {
    const auto number = value.get<std::uint64_t>();
    // A low of zero or less holds for any unsigned number. Casting a negative low instead would
    // make it a huge value and refuse nearly everything.
    const bool above_low = low <= 0 || number >= static_cast<std::uint64_t>(low);
    return high >= 0 && number <= static_cast<std::uint64_t>(high) && above_low ? Whole::kYes : Whole::kOutOfRange;
  }
  if (value.is_number_integer()) {
    const auto number = value.get<std::int64_t>();
    return number >= low && number <= high ? Whole::kYes : Whole::kOutOfRange;
  }
  return Whole::kNotWhole;
}

// Both ends are allowed and whole numbers count as well as fractions, so 100 and 12.5 are rates
// within 0 to 100, while the string "12.5" is not a number at all.
bool number_within(const Json& value, double low, double high) {
  if (!value.is_number()) return false;
  const double number = value.get<double>();
  return std::isfinite(number) && number >= low && number <= high;
}

std::string choices_text(const FieldRule& rule) {
  std::string text;
  for (const std::string_view choice : rule.choices) {
    if (!text.empty()) text += ", ";
    // An empty choice is shown as a pair of quotes, so the reader can see that an empty value is
    // allowed and the list keeps its commas.
    text += choice.empty() ? std::string("\"\"") : std::string(choice);
  }
  return text;
}

// low is either 0 or -kMaxShillings; the refusal relies on that, as it prints the negative bound
// for any low below zero.
std::string money_rule(const Json& value, std::int64_t low) {
  switch (whole_within(value, low, kMaxShillings)) {
    case Whole::kYes:
      return {};
    case Whole::kNotWhole:
      return "kiasi lazima kiwe shilingi nzima";
    case Whole::kOutOfRange:
      break;
  }
  return "kiasi lazima kiwe kati ya shilingi " + (low < 0 ? "-" + kMaxShillingsText : std::string("0")) + " na " +
         kMaxShillingsText;
}

// Holds a view of the table name and a reference to the links, so it must not outlive either; the
// callers make one for the length of a single check.
class FieldChecker {
 public:
  FieldChecker(std::string_view table, RowLinks& links) : table_(table), links_(links) {}

  // The rule the present, non-null value breaks; empty when it keeps them all.
  std::string broken(const FieldRule& rule, const Json& value) {
    switch (rule.kind) {
      case FieldKind::kText:
        if (!value.is_string()) return "lazima iwe maandishi";
        // Only a required text must have content; an optional one may be stored as "".
        if (rule.required && value.get_ref<const std::string&>().empty()) return "haiwezi kuwa tupu";
        return {};
      case FieldKind::kBoolean:
        return value.is_boolean() ? std::string() : "lazima iwe ndiyo au hapana (true au false)";
      case FieldKind::kObject:
        return value.is_object() ? std::string() : "lazima iwe kundi la taarifa (kitu cha JSON)";
      case FieldKind::kMoney:
        return money_rule(value, 0);
      case FieldKind::kSignedMoney:
        return money_rule(value, -kMaxShillings);
      case FieldKind::kSignedCents:
        return cents_rule(value);
      case FieldKind::kMoneyMap:
        return money_map_rule(value);
      case FieldKind::kCount:
        return count_rule(rule, value);
      case FieldKind::kRate:
        return number_within(value, 0, 100) ? std::string() : "kiwango lazima kiwe namba kati ya 0 na 100";
      case FieldKind::kDecimal:
        return number_within(value, 0, static_cast<double>(rule.max))
                   ? std::string()
                   : "lazima iwe namba kati ya 0 na " + std::to_string(rule.max);
      case FieldKind::kDate:
        return value.is_string() && is_calendar_date(value.get_ref<const std::string&>())
                   ? std::string()
                   : "tarehe lazima iwe tarehe halisi ya kalenda (YYYY-MM-DD)";
      case FieldKind::kInstant:
        return value.is_string() && is_stored_instant(value.get_ref<const std::string&>())
                   ? std::string()
                   : "muda lazima uandikwe kama 2026-07-26T09:00:00.000Z";
      case FieldKind::kTimeOfDay:
        return value.is_string() && is_time_of_day(value.get_ref<const std::string&>())
                   ? std::string()
                   : "saa lazima iandikwe kama 09:30";
      case FieldKind::kChoice:
        return choice_rule(rule, value);
      case FieldKind::kRowId:
        return row_id_rule(rule, value);
      case FieldKind::kReference:
        return reference_rule(rule, value);
    }
    return {};
  }

 private:
  static std::string cents_rule(const Json& value) {
    const double bound = static_cast<double>(kMaxShillings);
    if (number_within(value, -bound, bound)) {
      // Binary fractions are seldom exact, so the hundredfold value need only be within 1e-6 of a
      // whole number: 0.29 gives 28.999999999999996 and passes, 12.345 gives 1234.5 and is
      // refused.
      const double cents = value.get<double>() * 100;
      if (std::abs(cents - std::round(cents)) < 1e-6) return {};
    }
    return "kiasi lazima kiwe shilingi zenye senti mbili tu, kati ya -" + kMaxShillingsText + " na " +
           kMaxShillingsText;
  }

  static std::string money_map_rule(const Json& value) {
    if (!value.is_object()) return "lazima iwe kundi la taarifa (kitu cha JSON)";
    // The keys are not judged, and an empty object passes. One bad amount refuses the whole map
    // without naming its key.
    for (const auto& [key, amount] : value.items()) {
      if (whole_within(amount, 0, kMaxShillings) != Whole::kYes) {
        return "kila kiasi lazima kiwe shilingi nzima kati ya 0 na " + kMaxShillingsText;
      }
    }
    return {};
  }

  static std::string count_rule(const FieldRule& rule, const Json& value) {
    switch (whole_within(value, 0, rule.max)) {
      case Whole::kYes:
        return {};
      case Whole::kNotWhole:
        return "idadi lazima iwe namba nzima";
      case Whole::kOutOfRange:
        break;
    }
    return "idadi lazima iwe kati ya 0 na " + std::to_string(rule.max);
  }

  static std::string choice_rule(const FieldRule& rule, const Json& value) {
    if (value.is_string()) {
      const std::string& text = value.get_ref<const std::string&>();
      for (const std::string_view choice : rule.choices) {
        if (choice == text) return {};
      }
    }
    // A value that is not a string gets the same refusal as an unlisted one. The comparison is
    // exact, so letter case and spaces count.
    return "thamani lazima iwe mojawapo ya: " + choices_text(rule);
  }

  std::string row_id_rule(const FieldRule& rule, const Json& value) {
    // Refused before the links are asked, so no lookup is made for an empty id.
    if (!value.is_string() || value.get_ref<const std::string&>().empty()) {
      return "lazima iwe kitambulisho cha rekodi";
    }
    if (links_.row_exists(rule.points_at, value.get_ref<const std::string&>())) return {};
    // The refusal names the kind of record if the target table has rules, and otherwise falls back
    // to the table's own name.
    const TableRules* named = table_rules(rule.points_at);
    const std::string_view kind = named == nullptr ? rule.points_at : named->record_kind;
    return "inataja rekodi ya " + std::string(kind) + " ambayo haipo kwenye kikundi hiki";
  }

  std::string reference_rule(const FieldRule& rule, const Json& value) {
    if (!value.is_string() || value.get_ref<const std::string&>().empty()) {
      return "kumbukumbu lazima iwe maandishi yasiyo tupu";
    }
    // The links are not told which row is being checked. On a change, an unaltered reference gets
    // through because first_rule_break skips it before reaching this question.
    if (!links_.reference_taken(table_, rule.field, value.get_ref<const std::string&>())) return {};
    return "kumbukumbu hii tayari ni ya rekodi nyingine";
  }

  std::string_view table_;
  RowLinks& links_;
};

// Null pointer means the field is absent, which is kept apart from a stored JSON null. The pointer
// leads into the row and lasts only while the row is unaltered.
const Json* field_value(const Json::object_t& row, std::string_view field) {
  const auto found = row.find(field);
  return found == row.end() ? nullptr : &found->second;
}

// The rule a field breaks, or empty. Absent and null values are judged by the presence rules.
std::string field_break(FieldChecker& checker, const FieldRule& rule, const Json* value) {
  if (value == nullptr) return rule.required ? "lazima iwepo" : std::string();
  // nullable excuses a null but not an absence: a required, nullable field must be present, though
  // its value may be null.
  if (value->is_null()) return rule.required && !rule.nullable ? "haiwezi kuwa tupu" : std::string();
  return checker.broken(rule, *value);
}

bool unchanged(const Json* now, const Json* before) {
  // With one side missing, the fields match only if both are. Going from absent to null is
  // therefore a change and is checked.
  if (now == nullptr || before == nullptr) return now == before;
  return strictly_equal(*now, *before);
}

// visit returns false to stop. The return inside the first loop ends the whole walk, so the
// table's own rules are not reached after a stop among the common ones.
template <class Visit>
void visit_rules(const TableRules& rules, Visit visit) {
  for (const FieldRule& rule : common_field_rules()) {
    if (!visit(rule)) return;
  }
  for (const FieldRule& rule : rules.fields) {
    if (!visit(rule)) return;
  }
}

}  // namespace

// The NUL keeps pairs apart that would otherwise run together, such as ("ab", "c") and ("a",
// "bc").
std::string row_key(std::string_view table, std::string_view id) {
  std::string key(table);
  key.push_back('\0');
  key.append(id);
  return key;
}

bool is_calendar_date(std::string_view text) { return text.size() == 10 && date_at(text); }

bool is_stored_instant(std::string_view text) {
  // Twenty characters are the shortest form, 19 up to the seconds and a "Z", which also makes
  // text[19] readable below.
  if (text.size() < 20 || !date_at(text) || text[10] != 'T' || !clock_at(text, 11, true)) return false;
  std::size_t at = 19;
  if (text[at] == '.') {
    std::size_t fraction = 0;
    while (at + 1 + fraction < text.size() && digits(text, at + 1 + fraction, 1)) ++fraction;
    // A point needs one to nine digits after it. In "2026-07-26T09:00:00.000Z" there are three, so
    // at moves from 19 to 23 and the zone is "Z".
    if (fraction == 0 || fraction > 9) return false;
    at += 1 + fraction;
  }
  const std::string_view zone = text.substr(at);
  // Only UTC is accepted, in these two spellings; "+03:00", a lowercase "z" or no zone at all is
  // refused.
  return zone == "Z" || zone == "+00:00";
}

bool is_time_of_day(std::string_view text) {
  // The exact length rules out trailing text, which clock_at does not look at.
  return (text.size() == 5 && clock_at(text, 0, false)) || (text.size() == 8 && clock_at(text, 0, true));
}

std::optional<RuleBreak> first_rule_break(const TableRules& rules, const Json::object_t& row,
                                          const Json::object_t* before, RowLinks& links) {
  FieldChecker checker(rules.table, links);
  std::optional<RuleBreak> found;
  visit_rules(rules, [&](const FieldRule& rule) {
    const Json* value = field_value(row, rule.field);
    // In this callback true means go on to the next rule, so an unchanged field is passed over
    // even if its value breaks one.
    if (before != nullptr && unchanged(value, field_value(*before, rule.field))) return true;
    std::string broken = field_break(checker, rule, value);
    if (broken.empty()) return true;
    found = RuleBreak{std::string(rule.field), std::move(broken)};
    return false;
  });
  return found;
}

// No earlier row is taken into account here, so values that broke a rule long ago are reported
// too.
std::vector<RuleBreak> rule_breaks(const TableRules& rules, const Json::object_t& row, RowLinks& links) {
  FieldChecker checker(rules.table, links);
  std::vector<RuleBreak> found;
  visit_rules(rules, [&](const FieldRule& rule) {
    std::string broken = field_break(checker, rule, field_value(row, rule.field));
    if (!broken.empty()) found.push_back({std::string(rule.field), std::move(broken)});
    return true;
  });
  return found;
}

std::string refusal_text(std::string_view table, const RuleBreak& broken) {
  return "Rekodi haijahifadhiwa: " + broken.rule + " (" + std::string(table) + "." + broken.field + ").";
}

}  // namespace ferno
