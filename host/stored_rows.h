#pragma once
// The stored rows of a whole workspace, held as text for the snapshot reply.

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ferno {

class StrictJsonChecker;

// Appends a stored payload text to a JSON reply. A text that is plain JSON by the strict
// check is copied as it is; any other (a byte order mark, a NUL after the value, ...) is read
// as the document reply reads it and written anew, so the reply stays one valid JSON text and
// fails exactly where the document reply fails. `plain` is the check's answer when it is
// known already.
void append_stored_payload(std::string& out, std::string_view text, StrictJsonChecker& strict,
                           std::optional<bool> plain = std::nullopt);

// Creation times and payload texts of many rows in one buffer (one allocation for the lot
// rather than one per row), grouped by table, tables in name order.
class StoredRows {
 public:
  struct Row {
    std::size_t begin;  // creation time here, payload right after it
    std::size_t created_size;
    std::size_t payload_size;
  };

  StoredRows();
  ~StoredRows();
  StoredRows(const StoredRows&) = delete;
  StoredRows& operator=(const StoredRows&) = delete;

  // Room for this many bytes of creation times and payloads, so that the buffer is not
  // copied as it grows. Only what is filled is ever touched.
  void reserve(std::size_t bytes);

  // From now on every payload added is put through the strict JSON check on a helper
  // thread, while the next rows are still being read: the check then adds hardly any time
  // to reading. Rows added after the buffer had to grow are left unchecked.
  void check_payloads();

  void add(std::string_view table, std::string_view created_at, std::string_view payload);

  // Puts each table's rows oldest first; rows created at the same instant keep the order
  // in which they were added. Waits for the payload checks to end.
  void order_by_creation();

  const std::map<std::string, std::vector<Row>>& tables() const { return tables_; }
  std::string_view payload(const Row& row) const;
  std::size_t row_count() const { return row_count_; }
  std::size_t payload_bytes() const { return payload_bytes_; }

  // After order_by_creation: whether the strict check took the row's payload, or nothing
  // when it was not checked.
  std::optional<bool> plain(const Row& row) const;

 private:
  struct Checks;

  std::string_view created_at(const Row& row) const;
  std::vector<Row>& rows_of(std::string_view table);
  void finish_checks();

  std::string texts_;
  std::map<std::string, std::vector<Row>> tables_;
  std::size_t row_count_ = 0;
  std::size_t payload_bytes_ = 0;
  // Each table name as stored, with its rows: rows of many tables come interleaved (one
  // meeting writes four kinds), and a name is then found without building its text again.
  std::vector<std::pair<std::string, std::vector<Row>*>> seen_;
  std::size_t last_seen_ = 0;
  // Payloads starting in [checked_from_, checked_until_) went to the check; of those, the
  // ones starting at `refused_` were refused.
  std::unique_ptr<Checks> checks_;
  std::size_t checked_from_ = 0;
  std::size_t checked_until_ = 0;
  std::vector<std::size_t> refused_;
};

}  // namespace ferno
