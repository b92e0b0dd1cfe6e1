#include "host/references.h"

#include <charconv>

#include "host/failure.h"

namespace ferno {
namespace {

// The payload's top-level `reference`, for the rows that may have one; a payload that is not
// valid JSON is passed over rather than failing the posting.
constexpr std::string_view kStoredReferences =
    "SELECT reference FROM (SELECT CASE WHEN json_valid(payload) THEN json_extract(payload, '$.reference') END "
    "AS reference FROM records WHERE instr(payload, '\"reference\"') > 0) "
    "WHERE typeof(reference) = 'text' AND substr(reference, 1, instr(reference, '-')) IN (";

// The number of "{digits}" as the host writes it (no sign, no leading zeros, below the
// modulus); -1 for any other text, which can never equal a reference handed out here.
long long reference_number(std::string_view digits) {
  if (digits.empty() || (digits.size() > 1 && digits.front() == '0')) return -1;
  long long number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (error != std::errc() || end != digits.data() + digits.size() || number >= kReferenceModulus) return -1;
  return number;
}

}  // namespace

ReferenceBook ReferenceBook::read(Connection& workspace, const std::vector<std::string_view>& prefixes) {
  ReferenceBook book;
  if (prefixes.empty()) return book;
  std::string sql(kStoredReferences);
  for (std::size_t i = 0; i < prefixes.size(); ++i) sql += (i == 0 ? "?" : ", ?") + std::to_string(i + 1);
  sql += ")";
  Statement statement = workspace.prepare(sql);
  for (std::size_t i = 0; i < prefixes.size(); ++i) {
    statement.bind(static_cast<int>(i + 1), std::string(prefixes[i]) + "-");
  }
  while (statement.step()) book.take(statement.text(0));
  return book;
}

void ReferenceBook::take(std::string_view reference) {
  const std::size_t hyphen = reference.find('-');
  const long long number = reference_number(reference.substr(hyphen + 1));
  if (number >= 0) taken_[std::string(reference.substr(0, hyphen))].insert(number);
}

std::string ReferenceBook::issue(std::string_view prefix, long long start) {
  std::unordered_set<long long>& taken = taken_[std::string(prefix)];
  long long number = (start % kReferenceModulus + kReferenceModulus) % kReferenceModulus;
  for (long long tried = 0; tried < kReferenceModulus; ++tried) {
    if (taken.insert(number).second) return std::string(prefix) + "-" + std::to_string(number);
    number = (number + 1) % kReferenceModulus;
  }
  throw CommandError("Namba zote za kumbukumbu " + std::string(prefix) + " zimekwisha kutumika.");
}

}  // namespace ferno
