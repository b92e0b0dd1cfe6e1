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
  out.resize(start);
  append_json_text(out, parse_json(text));
}

void StoredRows::reserve(std::size_t bytes) { make_room(texts_, bytes); }

void StoredRows::add(std::string_view table, std::string_view created_at, std::string_view payload) {
  if (last_rows_ == nullptr || table != last_table_) {
    last_table_ = table;
    last_rows_ = &tables_[valid_utf8(table)];
  }
  make_room(texts_, created_at.size() + payload.size());
  last_rows_->push_back({texts_.size(), created_at.size(), payload.size()});
  texts_ += created_at;
  texts_ += payload;
  ++row_count_;
  payload_bytes_ += payload.size();
}

void StoredRows::order_by_creation() {
  const auto earlier = [this](const Row& a, const Row& b) { return created_at(a) < created_at(b); };
  for (auto& [name, rows] : tables_) {
    if (!std::is_sorted(rows.begin(), rows.end(), earlier)) std::stable_sort(rows.begin(), rows.end(), earlier);
  }
}

std::string_view StoredRows::created_at(const Row& row) const {
  return std::string_view(texts_).substr(row.begin, row.created_size);
}

std::string_view StoredRows::payload(const Row& row) const {
  return std::string_view(texts_).substr(row.begin + row.created_size, row.payload_size);
}

}  // namespace ferno
