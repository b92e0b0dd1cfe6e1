#pragma once
// References the host writes ("MKT-4821337"): a prefix, a hyphen and a number below
// kReferenceModulus without leading zeros, made from the clock and moved past every number of
// the same prefix that the workspace already holds, so that no two rows share one.

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "host/sqlite.h"

namespace ferno {

// Reference numbers run from 0 to kReferenceModulus - 1.
inline constexpr long long kReferenceModulus = 10'000'000;

class ReferenceBook {
 public:
  // Reads, in one pass over the records, the numbers of the stored `reference` texts that
  // start with one of the prefixes and a hyphen. Unreadable payloads hold no reference.
  static ReferenceBook read(Connection& workspace, const std::vector<std::string_view>& prefixes);

  // "{prefix}-{n}" with n the first number from `start` on (wrapping past the largest to 0)
  // that is neither stored nor handed out before by this book.
  std::string issue(std::string_view prefix, long long start);

 private:
  void take(std::string_view reference);

  std::unordered_map<std::string, std::unordered_set<long long>> taken_;
};

}  // namespace ferno
