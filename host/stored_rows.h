#pragma once
// The stored rows of a whole workspace, held as text for the snapshot reply.

#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ferno {

class StrictJsonChecker;

// Appends a stored payload text to a JSON reply. A text that is plain JSON by the strict
// check is copied as it is; any other (a byte order mark, a NUL after the value, ...) is read
// as the document reply reads it and written anew, so the reply stays one valid JSON text and
// fails exactly where the document reply fails.
void append_stored_payload(std::string& out, std::string_view text, StrictJsonChecker& strict);

// Creation times and payload texts of many rows in one buffer (one allocation for the lot
// rather than one per row), grouped by table, tables in name order.
class StoredRows {
 public:
  struct Row {
    std::size_t begin;  // creation time here, payload right after it
    std::uint32_t created_size;
    std::uint32_t payload_size;
    std::uint32_t table;  // which of the names seen
  };
  struct Table {
    std::string name;
    std::span<const Row> rows;
  };

  // Room for about this many rows and bytes of creation times and payloads, so that nothing
  // is copied as it grows. Only what is filled is ever touched.
  void reserve(std::size_t rows, std::size_t bytes);
  void add(std::string_view table, std::string_view created_at, std::string_view payload);

  // Groups the rows by table and puts each table's rows oldest first; rows created at the
  // same instant keep the order in which they were added. Before it, tables() is empty.
  void order_by_creation();

  const std::vector<Table>& tables() const { return tables_; }
  std::string_view payload(const Row& row) const;
  std::size_t row_count() const { return row_count_; }
  std::size_t payload_bytes() const { return payload_bytes_; }

 private:
  std::string_view created_at(const Row& row) const;
  std::uint32_t table_number(std::string_view table);

  std::string texts_;
  std::vector<Row> added_;
  std::vector<Row> ordered_;
  std::vector<Table> tables_;
  std::size_t row_count_ = 0;
  std::size_t payload_bytes_ = 0;
  // Each table name as stored, with its number: rows of many tables come interleaved (one
  // meeting writes four kinds), and a name is then found without building its text again.
  // Names that differ only in bytes that are not UTF-8 share the number of their repaired name.
  std::vector<std::pair<std::string, std::uint32_t>> seen_;
  std::map<std::string, std::uint32_t> numbers_;  // repaired name -> number
  std::size_t last_seen_ = 0;
};

}  // namespace ferno
