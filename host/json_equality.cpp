/*
 * Compares JSON values strictly and hashes them to match. strictly_equal() settles scalars itself
 * and hands arrays and objects to helpers that call it again for each child, stopping at the first
 * difference. Both the comparison and strict_hash() sort numbers through number_form(), so a
 * change to the forms reaches both. Any other change to what counts as equal must be made in both,
 * or equal values could hash apart.
 */
#include "host/json_equality.h"

#include <functional>

namespace ferno {
namespace {

bool equal_numbers(const Json& left, const Json& right) {
  const NumberForm form = number_form(left);
  if (form != number_form(right)) return false;
  switch (form) {
    case NumberForm::kFloat:
      return left.get<double>() == right.get<double>();
    case NumberForm::kNegativeInteger:
      return left.get<std::int64_t>() == right.get<std::int64_t>();
    case NumberForm::kNonNegativeInteger:
      // Either side may be stored signed or unsigned; once the forms agree the value is not
      // negative, so reading both as unsigned loses nothing.
      return left.get<std::uint64_t>() == right.get<std::uint64_t>();
  }
  return false;
}

bool equal_arrays(const Json& left, const Json& right) {
  if (left.size() != right.size()) return false;
  for (std::size_t i = 0; i < left.size(); ++i) {
    if (!strictly_equal(left[i], right[i])) return false;
  }
  return true;
}

bool equal_objects(const Json& left, const Json& right) {
  const auto& left_members = left.get_ref<const Json::object_t&>();
  const auto& right_members = right.get_ref<const Json::object_t&>();
  if (left_members.size() != right_members.size()) return false;
  // The equal sizes checked above keep this second iterator from running past the end while the
  // loop walks the left side.
  auto right_member = right_members.begin();
  for (const auto& [key, value] : left_members) {  // both sorted by key
    if (key != right_member->first || !strictly_equal(value, right_member->second)) return false;
    ++right_member;
  }
  return true;
}

void combine(std::size_t& seed, std::size_t hash) { seed ^= hash + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2); }

}  // namespace

NumberForm number_form(const Json& number) {
  if (number.is_number_float()) return NumberForm::kFloat;
  if (number.is_number_unsigned()) return NumberForm::kNonNegativeInteger;
  // The library can hold a non-negative number as a signed integer, for example one built from an
  // int. The sign decides here, so such a 5 has the same form as a parsed, unsigned 5.
  return number.get<std::int64_t>() < 0 ? NumberForm::kNegativeInteger : NumberForm::kNonNegativeInteger;
}

bool strictly_equal(const Json& left, const Json& right) {
  // Numbers go first because the library has three number types: a signed 5 and an unsigned 5
  // differ in type() and would fail the next check.
  if (left.is_number() && right.is_number()) return equal_numbers(left, right);
  if (left.type() != right.type()) return false;
  switch (left.type()) {
    case Json::value_t::null:
      return true;
    case Json::value_t::boolean:
      return left.get<bool>() == right.get<bool>();
    case Json::value_t::string:
      return left.get_ref<const std::string&>() == right.get_ref<const std::string&>();
    case Json::value_t::array:
      return equal_arrays(left, right);
    case Json::value_t::object:
      return equal_objects(left, right);
    default:
      return false;
  }
}

std::size_t strict_hash(const Json& value) {
  // All number types start from one seed, since a signed and an unsigned 5 are equal and must hash
  // alike; the form mixed in below tells floats from integers.
  std::size_t seed = static_cast<std::size_t>(value.is_number() ? Json::value_t::number_float : value.type());
  switch (value.type()) {
    case Json::value_t::boolean:
      combine(seed, value.get<bool>());
      break;
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: {
      const NumberForm form = number_form(value);
      combine(seed, static_cast<std::size_t>(form));
      if (form == NumberForm::kFloat) {
        const double number = value.get<double>();
        // 0.0 == -0.0 holds in equal_numbers(), so both zeros are hashed as 0.0.
        combine(seed, std::hash<double>{}(number == 0.0 ? 0.0 : number));
      } else {
        // A negative integer wraps here, -1 to 18446744073709551615, but its form is already in
        // the seed, which sets it apart from that large positive number.
        combine(seed, std::hash<std::uint64_t>{}(value.get<std::uint64_t>()));
      }
      break;
    }
    case Json::value_t::string:
      combine(seed, std::hash<std::string>{}(value.get_ref<const std::string&>()));
      break;
    case Json::value_t::array:
      for (const Json& element : value) combine(seed, strict_hash(element));
      break;
    case Json::value_t::object:
      for (const auto& [key, member] : value.get_ref<const Json::object_t&>()) {
        combine(seed, std::hash<std::string>{}(key));
        combine(seed, strict_hash(member));
      }
      break;
    default:
      break;
  }
  return seed;
}

}  // namespace ferno
