#pragma once
// Strict JSON equality, the comparison behind filters, upsert matching and meeting fines.
//
// Values of different kinds never match; numbers match only in the same form
// (non-negative integer, negative integer, floating point) and with the same value,
// so 5 != 5.0, "5" != 5 and -0 (floating point) != 0; object key order does not matter.

#include <cstddef>

#include "host/json_text.h"

namespace ferno {

enum class NumberForm { kNonNegativeInteger, kNegativeInteger, kFloat };

// Form of a JSON number (the value must be a number).
NumberForm number_form(const Json& number);

bool strictly_equal(const Json& left, const Json& right);

// A hash consistent with strictly_equal: strictly equal values hash alike.
std::size_t strict_hash(const Json& value);

}  // namespace ferno
