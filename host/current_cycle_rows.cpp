#include "host/current_cycle_rows.h"

#include <simdjson.h>

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "host/json_text.h"

namespace ferno {
namespace {

// The tables whose rows carry the `cycle_id` of the cycle they belong to, in name order.
constexpr std::array<std::string_view, 15> kCycleKeyed = {
    "cash_transfers", "expenses",         "fines",             "income_transactions", "jamii_contributions",
    "jamii_payouts",  "jamii_repayments", "loan_applications", "loan_policy_bands",   "loans",
    "meetings",       "repayments",       "share_out_cycles",  "share_out_payouts",   "share_transactions",
};
static_assert(std::is_sorted(kCycleKeyed.begin(), kCycleKeyed.end()));

// What a table is to the rule: an index into kCycleKeyed, or one of these.
constexpr int kOther = -1;
constexpr int kMeetingAttendance = -2;
constexpr int kShareOutLines = -3;

int kind_of(std::string_view table) {
  if (table == "meeting_attendance") return kMeetingAttendance;
  if (table == "share_out_lines") return kShareOutLines;
  const auto found = std::lower_bound(kCycleKeyed.begin(), kCycleKeyed.end(), table);
  return found != kCycleKeyed.end() && *found == table ? static_cast<int>(found - kCycleKeyed.begin()) : kOther;
}

// The ids an open cycle carries, by cycle-keyed table; false when its payload does not list
// them as the rule wants.
bool read_carried(std::string_view cycle_payload, std::vector<std::vector<std::string>>& carried) {
  Json payload;
  try {
    payload = parse_json(cycle_payload);
  } catch (const JsonTextError&) {
    return false;
  }
  if (!payload.is_object()) return false;
  const auto list = payload.find("carried_records");
  if (list == payload.end() || !list->is_object()) return false;
  for (const auto& [table, ids] : list->items()) {
    if (!ids.is_array()) return false;
    for (const Json& id : ids) {
      if (!id.is_string()) return false;
    }
    const int kind = kind_of(table);
    if (kind < 0) continue;  // rows of other tables are kept anyway
    for (const Json& id : ids) carried[static_cast<std::size_t>(kind)].push_back(id.get<std::string>());
  }
  return true;
}

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The quick reading below works on texts without a backslash: each string then ends at the next
// quote, which memchr finds without looking at every byte.
class PlainText {
 public:
  explicit PlainText(std::string_view text) : text_(text) {}

  bool at_end() const { return at_ == text_.size(); }
  char next() const { return text_[at_]; }
  void skip_spaces() {
    while (at_ < text_.size() && is_space(text_[at_])) ++at_;
  }
  // Takes `c` (after any spaces); false when something else comes.
  bool take(char c) {
    skip_spaces();
    if (at_ == text_.size() || text_[at_] != c) return false;
    ++at_;
    return true;
  }
  // Takes a string whose opening quote is next, answering its content.
  std::optional<std::string_view> string() {
    const void* end = std::memchr(text_.data() + at_ + 1, '"', text_.size() - at_ - 1);
    if (end == nullptr) return std::nullopt;
    const std::size_t close = static_cast<std::size_t>(static_cast<const char*>(end) - text_.data());
    const std::string_view content = text_.substr(at_ + 1, close - at_ - 1);
    at_ = close + 1;
    return content;
  }
  // Takes the value that comes next: a string, an object or array (brackets counted, strings
  // skipped) or a scalar. False when the text ends first.
  bool skip_value() {
    skip_spaces();
    if (at_ == text_.size()) return false;
    if (text_[at_] == '"') return string().has_value();
    if (text_[at_] != '{' && text_[at_] != '[') {
      while (at_ < text_.size() && text_[at_] != ',' && text_[at_] != '}' && !is_space(text_[at_])) ++at_;
      return at_ < text_.size();
    }
    int depth = 0;
    while (at_ < text_.size()) {
      const char c = text_[at_];
      if (c == '"') {
        if (!string()) return false;
        continue;
      }
      ++at_;
      if (c == '{' || c == '[') ++depth;
      if ((c == '}' || c == ']') && --depth == 0) return true;
    }
    return false;
  }
  std::string_view rest() const { return text_.substr(at_); }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

// Whether `text` holds `part` (three bytes or more). Where SSE2 is at hand, sixteen places
// are tried at once for the part's second and last but one byte, and only the places matching
// both are compared whole: a payload is searched in a few steps.
bool holds(std::string_view text, std::string_view part) {
  std::size_t from = 0;  // where the places not tried yet begin
#if defined(__SSE2__)
  const std::size_t gap = part.size() - 3;  // from the second byte to the last but one
  const __m128i second = _mm_set1_epi8(part[1]);
  const __m128i last_but_one = _mm_set1_epi8(part[part.size() - 2]);
  std::size_t at = 1;  // where the second bytes of sixteen places lie
  for (; at + gap + 16 <= text.size(); at += 16) {
    const __m128i seconds = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
    const __m128i lasts = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at + gap));
    auto matches = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(seconds, second), _mm_cmpeq_epi8(lasts, last_but_one))));
    for (; matches != 0; matches &= matches - 1) {
      const std::size_t start = at + static_cast<std::size_t>(__builtin_ctz(matches)) - 1;
      if (start + part.size() <= text.size() && std::memcmp(text.data() + start, part.data(), part.size()) == 0) {
        return true;
      }
    }
  }
  from = at - 1;
#endif
  return text.find(part, from) != std::string_view::npos;
}

enum class Scan { kText, kNoText, kUnsure };

// The quick reading of one top-level member, for the usual payload: an object with no
// backslash in its text. Walks the members up to the first named `key`; that one is the last
// (the one the whole reply's reading keeps) when the rest of the text does not name the key
// again. kUnsure whenever the text needs the full reading. A payload that is not JSON may be
// misread here; such a row of a closed cycle is then left out rather than failing the reply,
// which it would fail if it were kept.
Scan scan_member(std::string_view text, std::string_view quoted_key, std::string_view& value) {
  if (std::memchr(text.data(), '\\', text.size()) != nullptr) return Scan::kUnsure;
  const std::string_view key = quoted_key.substr(1, quoted_key.size() - 2);
  PlainText plain(text);
  if (!plain.take('{')) return Scan::kUnsure;
  if (plain.take('}')) return Scan::kNoText;
  while (true) {
    plain.skip_spaces();
    if (plain.at_end() || plain.next() != '"') return Scan::kUnsure;
    const std::optional<std::string_view> name = plain.string();
    if (!name || !plain.take(':')) return Scan::kUnsure;
    if (*name == key) {
      plain.skip_spaces();
      Scan found = Scan::kNoText;
      if (!plain.at_end() && plain.next() == '"') {
        const std::optional<std::string_view> text_value = plain.string();
        if (!text_value) return Scan::kUnsure;
        value = *text_value;
        found = Scan::kText;
      }
      if (holds(plain.rest(), quoted_key)) return Scan::kUnsure;
      return found;
    }
    if (!plain.skip_value()) return Scan::kUnsure;
    if (plain.take('}')) return Scan::kNoText;
    if (!plain.take(',')) return Scan::kUnsure;
  }
}

}  // namespace

struct CurrentCycleRows::Reader {
  simdjson::ondemand::parser parser;
  std::string padded;  // the payload being read, with the room simdjson reads past its end

  // The text of the top-level member `quoted_key` (the key in its quotes) of an object
  // payload; the last one when the key is repeated, as the whole reply's reading keeps it.
  // Nothing when the payload is not an object that reads, or the member is absent or not a
  // text. Valid until the next call and while the payload is.
  std::optional<std::string_view> member_text(std::string_view payload, std::string_view quoted_key) {
    std::string_view value;
    switch (scan_member(payload, quoted_key, value)) {
      case Scan::kText:
        return value;
      case Scan::kNoText:
        return std::nullopt;
      case Scan::kUnsure:
        return read_member_text(payload, quoted_key.substr(1, quoted_key.size() - 2));
    }
    return std::nullopt;
  }

  // The same by simdjson, whatever the text: slower, as the payload is copied into padded
  // memory and indexed whole.
  std::optional<std::string_view> read_member_text(std::string_view payload, std::string_view key) {
    const std::size_t room = payload.size() + simdjson::SIMDJSON_PADDING;
    if (padded.size() < room) padded.resize(std::max(room, 2 * padded.size()));
    std::memcpy(padded.data(), payload.data(), payload.size());
    simdjson::ondemand::document document;
    simdjson::ondemand::object object;
    if (parser.iterate(padded.data(), payload.size(), padded.size()).get(document) ||
        document.get_object().get(object)) {
      return std::nullopt;
    }
    std::optional<std::string_view> found;
    for (auto field : object) {
      std::string_view name;
      if (field.unescaped_key().get(name)) return std::nullopt;
      if (name != key) continue;
      found.reset();
      simdjson::ondemand::json_type type;
      if (field.value().type().get(type)) return std::nullopt;
      if (type != simdjson::ondemand::json_type::string) continue;
      std::string_view text;
      if (field.value().get_string().get(text)) return std::nullopt;
      found = text;
    }
    return found;
  }
};

void CurrentCycleRows::Ids::seal() {
  std::sort(ids_.begin(), ids_.end());
  ids_.erase(std::unique(ids_.begin(), ids_.end()), ids_.end());
}

bool CurrentCycleRows::Ids::contains(std::string_view id) const {
  const auto found = std::lower_bound(ids_.begin(), ids_.end(), id,
                                      [](const std::string& held, std::string_view wanted) { return held < wanted; });
  return found != ids_.end() && *found == id;
}

CurrentCycleRows::CurrentCycleRows(ClosedCycles closed, std::unique_ptr<Reader> reader)
    : closed_(std::move(closed)), reader_(std::move(reader)), carried_(kCycleKeyed.size()) {}
CurrentCycleRows::CurrentCycleRows(CurrentCycleRows&&) noexcept = default;
CurrentCycleRows& CurrentCycleRows::operator=(CurrentCycleRows&&) noexcept = default;
CurrentCycleRows::~CurrentCycleRows() = default;

std::optional<CurrentCycleRows> CurrentCycleRows::read(Connection& workspace) {
  std::vector<std::string> open_cycles;
  ClosedCycles closed = ClosedCycles::read(workspace, open_cycles);
  if (closed.none() || open_cycles.empty()) return std::nullopt;

  std::vector<std::vector<std::string>> carried(kCycleKeyed.size());
  for (const std::string& cycle : open_cycles) {
    if (!read_carried(cycle, carried)) return std::nullopt;
  }
  CurrentCycleRows rows(std::move(closed), std::make_unique<Reader>());
  for (std::size_t kind = 0; kind < carried.size(); ++kind) {
    for (const std::string& id : carried[kind]) rows.carried_[kind].add(id);
    rows.carried_[kind].seal();
  }

  // Attendance rows and share-out lines name the cycle only through their meeting or share-out.
  Statement parents = workspace.prepare(
      "SELECT table_name, id, payload FROM records WHERE table_name IN ('meetings', 'share_out_cycles')");
  while (parents.step()) {
    const std::optional<std::string_view> cycle = rows.reader_->member_text(parents.text(2), "\"cycle_id\"");
    if (!cycle || !rows.closed_.is_closed(*cycle)) continue;
    (parents.text(0) == "meetings" ? rows.closed_meetings_ : rows.closed_share_outs_).add(parents.text(1));
  }
  rows.closed_meetings_.seal();
  rows.closed_share_outs_.seal();
  return rows;
}

CurrentCycleRows::Verdict CurrentCycleRows::judge(std::string_view table, std::string_view payload) {
  if (table != last_table_) {
    last_table_.assign(table);
    last_kind_ = kind_of(table);
  }
  switch (last_kind_) {
    case kOther:
      return Verdict::kKept;
    case kMeetingAttendance: {
      const std::optional<std::string_view> meeting = reader_->member_text(payload, "\"meeting_id\"");
      return meeting && closed_meetings_.contains(*meeting) ? Verdict::kLeftOut : Verdict::kKept;
    }
    case kShareOutLines: {
      const std::optional<std::string_view> share_out = reader_->member_text(payload, "\"share_out_cycle_id\"");
      return share_out && closed_share_outs_.contains(*share_out) ? Verdict::kLeftOut : Verdict::kKept;
    }
    default: {
      const std::optional<std::string_view> cycle = reader_->member_text(payload, "\"cycle_id\"");
      return cycle && closed_.is_closed(*cycle) ? Verdict::kLeftOutUnlessCarried : Verdict::kKept;
    }
  }
}

bool CurrentCycleRows::carried(std::string_view id) const {
  return last_kind_ >= 0 && carried_[static_cast<std::size_t>(last_kind_)].contains(id);
}

}  // namespace ferno
