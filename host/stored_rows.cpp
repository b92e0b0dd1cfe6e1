#include "host/stored_rows.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#include "host/bulk_buffer.h"
#include "host/json_text.h"
#include "host/strict_json.h"
#include "host/text.h"

namespace ferno {

void append_stored_payload(std::string& out, std::string_view text, StrictJsonChecker& strict,
                           std::optional<bool> plain) {
  // Copied first and checked where it lies: the room after it is the checker's padding.
  const std::size_t start = out.size();
  make_room(out, text.size() + StrictJsonChecker::kPadding);
  out += text;
  if (plain ? *plain : strict.accepts_padded(std::string_view(out).substr(start))) return;
  out.resize(start);
  append_json_text(out, parse_json(text));
}

namespace {

// Rows handed to the helper thread at once: few enough that it starts early, enough that
// handing over costs nothing worth counting.
constexpr std::size_t kCheckBatch = 256;

struct Span {
  std::size_t begin;
  std::size_t size;
};

}  // namespace

// The helper thread and what passes between it and the reading thread. The helper reads the
// text buffer only where the reader has finished writing (each payload and the padding after
// it), and the buffer never moves while the helper runs.
struct StoredRows::Checks {
  explicit Checks(const char* buffer) : texts(buffer), thread([this] { run(); }) {}

  ~Checks() { end(); }

  void hand_over(std::size_t count) {
    {
      const std::lock_guard lock(mutex);
      queue.insert(queue.end(), pending.begin(), pending.begin() + static_cast<long>(count));
    }
    pending.erase(pending.begin(), pending.begin() + static_cast<long>(count));
    wake.notify_one();
  }

  // Lets the helper check what it was handed and waits for it.
  void end() {
    if (!thread.joinable()) return;
    {
      const std::lock_guard lock(mutex);
      closing = true;
    }
    wake.notify_one();
    thread.join();
  }

  void run() {
    StrictJsonChecker strict;
    std::vector<Span> batch;
    for (;;) {
      {
        std::unique_lock lock(mutex);
        wake.wait(lock, [this] { return !queue.empty() || closing; });
        if (queue.empty()) return;
        batch.swap(queue);
      }
      for (const Span& span : batch) {
        if (!strict.accepts_padded({texts + span.begin, span.size})) refused.push_back(span.begin);
      }
      batch.clear();
    }
  }

  const char* texts;
  std::mutex mutex;
  std::condition_variable wake;
  std::vector<Span> queue;
  bool closing = false;
  std::vector<std::size_t> refused;  // the helper's own until it has ended
  std::vector<Span> pending;         // the reader's: added, not yet handed over
  std::thread thread;                // last: starts once the rest is in place
};

StoredRows::StoredRows() = default;

StoredRows::~StoredRows() = default;

void StoredRows::reserve(std::size_t bytes) { make_room(texts_, bytes + StrictJsonChecker::kPadding); }

void StoredRows::check_payloads() {
  if (checks_) return;
  checked_from_ = checked_until_ = texts_.size();
  try {
    checks_ = std::make_unique<Checks>(texts_.data());
  } catch (const std::system_error&) {
    // Without a helper thread the payloads are checked as the reply is written.
  }
}

void StoredRows::finish_checks() {
  if (!checks_) return;
  // The last payloads are followed by nothing written yet: spaces make their padding.
  if (texts_.capacity() - texts_.size() >= StrictJsonChecker::kPadding) {
    texts_.append(StrictJsonChecker::kPadding, ' ');
    checks_->hand_over(checks_->pending.size());
  }
  checked_until_ = checks_->pending.empty() ? texts_.size() : checks_->pending.front().begin;
  checks_->end();
  refused_ = std::move(checks_->refused);
  checks_.reset();
}

std::vector<StoredRows::Row>& StoredRows::rows_of(std::string_view table) {
  if (last_seen_ < seen_.size() && seen_[last_seen_].first == table) return *seen_[last_seen_].second;
  for (std::size_t i = 0; i < seen_.size(); ++i) {
    if (seen_[i].first == table) {
      last_seen_ = i;
      return *seen_[i].second;
    }
  }
  // Names that differ only in bytes that are not UTF-8 share one repaired name.
  last_seen_ = seen_.size();
  seen_.emplace_back(std::string(table), &tables_[valid_utf8(table)]);
  return *seen_.back().second;
}

void StoredRows::add(std::string_view table, std::string_view created_at, std::string_view payload) {
  std::vector<Row>& rows = rows_of(table);
  const std::size_t more = created_at.size() + payload.size();
  // Growing moves the buffer, which the helper must not be reading then.
  if (checks_ && texts_.capacity() - texts_.size() < more + StrictJsonChecker::kPadding) finish_checks();
  make_room(texts_, more);
  rows.push_back({texts_.size(), created_at.size(), payload.size()});
  texts_ += created_at;
  texts_ += payload;
  ++row_count_;
  payload_bytes_ += payload.size();
  if (!checks_) return;
  std::vector<Span>& pending = checks_->pending;
  pending.push_back({texts_.size() - payload.size(), payload.size()});
  if (pending.size() < kCheckBatch) return;
  // Those whose padding is written already; the rest wait for the next rows.
  std::size_t ready = pending.size();
  while (ready > 0 && pending[ready - 1].begin + pending[ready - 1].size + StrictJsonChecker::kPadding > texts_.size()) {
    --ready;
  }
  checks_->hand_over(ready);
}

std::optional<bool> StoredRows::plain(const Row& row) const {
  const std::size_t start = row.begin + row.created_size;
  if (start < checked_from_ || start >= checked_until_) return std::nullopt;
  return !std::binary_search(refused_.begin(), refused_.end(), start);
}

void StoredRows::order_by_creation() {
  finish_checks();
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
