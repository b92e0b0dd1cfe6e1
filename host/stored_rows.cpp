/*
 * Packs the creation times and payloads of many rows into one string and finds them again by
 * offsets kept in small Row entries. add() fills texts_ and added_ in arrival order;
 * order_by_creation() then regroups the entries by table name and age, while the texts stay where
 * they were put. Call it once, after the last add(): it empties added_, and a later call would
 * rebuild ordered_ from only the rows added since.
 */
#include "host/stored_rows.h"

#include <algorithm>

#include "host/bulk_buffer.h"
#include "host/json_text.h"
#include "host/strict_json.h"
#include "host/text.h"

namespace ferno {

void append_stored_payload(std::string& out, std::string_view text, StrictJsonChecker& strict) {
  // Copied first and checked where it lies: the room after it is the checker's padding.
  const std::size_t start = out.size();
  make_room(out, text.size() + StrictJsonChecker::kPadding);
  out += text;
  if (strict.accepts_padded(std::string_view(out).substr(start))) return;
  // The refused copy is cut off first, so if parse_json throws, `out` ends where it did on entry.
  out.resize(start);
  append_json_text(out, parse_json(text));
}

void StoredRows::reserve(std::size_t rows, std::size_t bytes) {
  make_room(texts_, bytes);
  if (added_.empty()) reserve_bulk(added_, rows);
}

std::uint32_t StoredRows::table_number(std::string_view table) {
  if (last_seen_ < seen_.size() && seen_[last_seen_].first == table) return seen_[last_seen_].second;
  for (std::size_t i = 0; i < seen_.size(); ++i) {
    if (seen_[i].first == table) {
      last_seen_ = i;
      return seen_[i].second;
    }
  }
  // Numbers run from 0 in order of first sight, so they can index the vectors in
  // order_by_creation(). "a\xFF" and "a\xFE" both repair to "a" plus U+FFFD: two entries in seen_,
  // one number.
  const auto named = numbers_.try_emplace(valid_utf8(table), static_cast<std::uint32_t>(numbers_.size())).first;
  last_seen_ = seen_.size();
  seen_.emplace_back(std::string(table), named->second);
  return named->second;
}

void StoredRows::add(std::string_view table, std::string_view created_at, std::string_view payload) {
  const std::uint32_t number = table_number(table);
  make_room(texts_, created_at.size() + payload.size());
  // An offset outlives a move of texts_ as it grows; it must be taken before the appends below.
  added_.push_back({texts_.size(), static_cast<std::uint32_t>(created_at.size()),
                    static_cast<std::uint32_t>(payload.size()), number});
  texts_ += created_at;
  texts_ += payload;
  ++row_count_;
  payload_bytes_ += payload.size();
}

void StoredRows::order_by_creation() {
  // Tables in name order, each row placed after the rows of its table added before it.
  std::vector<std::size_t> count(numbers_.size(), 0);
  for (const Row& row : added_) ++count[row.table];
  std::vector<std::size_t> place(numbers_.size());
  std::size_t next = 0;
  for (const auto& [name, number] : numbers_) {
    // Numbers follow arrival, the map follows names: with loans = 0 (2 rows) and cycles = 1 (3
    // rows), cycles start at 0 and loans at 3.
    place[number] = next;
    next += count[number];
  }
  ordered_.clear();
  reserve_bulk(ordered_, added_.size());
  ordered_.resize(added_.size());
  for (const Row& row : added_) ordered_[place[row.table]++] = row;
  added_ = {};

  // Times are compared as bytes, which is time order only while the stored times share one
  // fixed-width format.
  const auto earlier = [this](const Row& a, const Row& b) { return created_at(a) < created_at(b); };
  tables_.clear();
  std::size_t begin = 0;
  for (const auto& [name, number] : numbers_) {
    const auto rows = std::span<Row>(ordered_).subspan(begin, count[number]);
    begin += rows.size();
    if (!std::is_sorted(rows.begin(), rows.end(), earlier)) std::stable_sort(rows.begin(), rows.end(), earlier);
    tables_.push_back({name, rows});
  }
}

std::string_view StoredRows::created_at(const Row& row) const {
  return std::string_view(texts_).substr(row.begin, row.created_size);
}

std::string_view StoredRows::payload(const Row& row) const {
  return std::string_view(texts_).substr(row.begin + row.created_size, row.payload_size);
}

}  // namespace ferno
