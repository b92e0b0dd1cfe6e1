#pragma once
// The stored rows of a whole workspace, held as text for the snapshot reply.

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace ferno {

class StrictJsonChecker;

// Appends a stored payload text to a JSON reply, with room for at least
// StrictJsonChecker::kPadding bytes after it. A text that is plain JSON is copied as it is;
// any other (a byte order mark, a NUL after the value, ...) is read as the document reply
// reads it and written anew, so the reply stays one valid JSON text and fails exactly where
// the document reply fails.
void append_stored_payload(std::string& out, std::string_view text, StrictJsonChecker& strict);

// Creation times and payload texts of many rows in one buffer (one allocation for the lot
// rather than one per row), grouped by table, tables in name order.
class StoredRows {
 public:
  struct Row {
    std::size_t begin;  // creation time here, payload right after it
    std::size_t created_size;
    std::size_t payload_size;
  };

  // Room for this many bytes of creation times and payloads, so that the buffer is not
  // copied as it grows. Only what is filled is ever touched.
  void reserve(std::size_t bytes);
  void add(std::string_view table, std::string_view created_at, std::string_view payload);

  // Puts each table's rows oldest first; rows created at the same instant keep the order
  // in which they were added.
  void order_by_creation();

  const std::map<std::string, std::vector<Row>>& tables() const { return tables_; }
  std::string_view payload(const Row& row) const;
  std::size_t row_count() const { return row_count_; }
  std::size_t payload_bytes() const { return payload_bytes_; }

 private:
  std::string_view created_at(const Row& row) const;

  std::string texts_;
  std::map<std::string, std::vector<Row>> tables_;
  std::size_t row_count_ = 0;
  std::size_t payload_bytes_ = 0;
  // Rows of one table usually come in runs, so the table added to last is tried first.
  std::string last_table_;
  std::vector<Row>* last_rows_ = nullptr;
};

}  // namespace ferno
