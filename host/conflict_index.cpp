/*
 * Finds the stored row that shares a given row's values in the conflict columns. A hash of those
 * values picks a bucket of row positions, and a strict comparison then confirms the match.
 * Positions in rows_ never shift, since rows are only replaced in place or appended.
 */
#include "host/conflict_index.h"

#include <algorithm>

#include "host/json_equality.h"

namespace ferno {
namespace {

const Json* member(const Json::object_t& row, const std::string& column) {
  const auto found = row.find(column);
  return found == row.end() ? nullptr : &found->second;
}

}  // namespace

ConflictIndex::ConflictIndex(std::vector<std::string> columns, std::vector<StoredRow> rows)
    : columns_(std::move(columns)), rows_(std::move(rows)) {
  for (std::size_t position = 0; position < rows_.size(); ++position) {
    // A payload that is not an object stays in rows_ to keep the positions, but is never indexed.
    if (rows_[position].payload.is_object()) add(position);
  }
}

std::optional<std::size_t> ConflictIndex::find(const Json::object_t& row) const {
  const auto bucket = buckets_.find(key_hash(row));
  if (bucket == buckets_.end()) return std::nullopt;
  // Buckets are sorted, so if rows 1 and 4 both match, row 1 is returned.
  for (const std::size_t position : bucket->second) {
    if (same_conflict_values(object_of(position), row)) return position;
  }
  return std::nullopt;
}

void ConflictIndex::replace(std::size_t position, Json payload) {
  // Must be taken before the payload is overwritten, or a changed key would go unnoticed and the
  // row would not be found under it.
  const std::size_t old_hash = key_hash(object_of(position));
  rows_[position].payload = std::move(payload);
  if (key_hash(object_of(position)) != old_hash) add(position);
}

void ConflictIndex::append(StoredRow row) {
  rows_.push_back(std::move(row));
  add(rows_.size() - 1);
}

const Json::object_t& ConflictIndex::object_of(std::size_t position) const {
  return rows_[position].payload.get_ref<const Json::object_t&>();
}

std::size_t ConflictIndex::key_hash(const Json::object_t& row) const {
  std::size_t hash = columns_.size();
  for (const std::string& column : columns_) {
    const Json* value = member(row, column);
    hash = hash * 1000003 ^ (value == nullptr ? 0x5bd1e995 : strict_hash(*value));
  }
  return hash;
}

bool ConflictIndex::same_conflict_values(const Json::object_t& stored, const Json::object_t& row) const {
  return std::all_of(columns_.begin(), columns_.end(), [&](const std::string& column) {
    const Json* left = member(stored, column);
    const Json* right = member(row, column);
    // A column missing on both sides matches, but a missing column does not equal a stored null.
    return left == nullptr || right == nullptr ? left == right : strictly_equal(*left, *right);
  });
}

// Keeps each bucket in read order; an entry left behind in another bucket by replace()
// never matches, since matching compares the current payload.
void ConflictIndex::add(std::size_t position) {
  auto& bucket = buckets_[key_hash(object_of(position))];
  bucket.insert(std::lower_bound(bucket.begin(), bucket.end(), position), position);
}

}  // namespace ferno
