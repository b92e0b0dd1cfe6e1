#pragma once
// The rows of one table indexed by their values under an upsert's conflict columns, so that
// each upserted row finds its match without re-reading the table. Rows the request writes
// are kept current in it, so later rows of the same request see earlier ones.

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/json_text.h"

namespace ferno {

// One stored row of a table, as read inside a write transaction.
struct StoredRow {
  std::string id;
  Json payload;
};

class ConflictIndex {
 public:
  // Rows whose payload is not an object are kept but never match.
  ConflictIndex(std::vector<std::string> columns, std::vector<StoredRow> rows);

  // Position of the first row, in read order, whose values match the new row's: for every
  // conflict column both absent, or both present and strictly equal.
  std::optional<std::size_t> find(const Json::object_t& row) const;

  const StoredRow& row(std::size_t position) const { return rows_[position]; }

  // Gives a matched row its new payload.
  void replace(std::size_t position, Json payload);

  // Adds a row the request inserted (its payload is an object).
  void append(StoredRow row);

 private:
  const Json::object_t& object_of(std::size_t position) const;
  std::size_t key_hash(const Json::object_t& row) const;
  bool same_conflict_values(const Json::object_t& stored, const Json::object_t& row) const;
  void add(std::size_t position);

  std::vector<std::string> columns_;
  std::vector<StoredRow> rows_;
  std::unordered_map<std::size_t, std::vector<std::size_t>> buckets_;
};

}  // namespace ferno
