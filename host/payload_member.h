#pragma once
// Reading one text member of a stored payload without parsing the whole row: a quick scan for
// the usual payload (an object with no backslash in its text), simdjson for any other. The
// current cycle's snapshot reads a row's cycle, meeting or share-out this way for every row.

#include <simdjson.h>

#include <optional>
#include <string>
#include <string_view>

namespace ferno {

class PayloadMemberReader {
 public:
  // The text of the top-level member `quoted_key` (the key in its quotes) of an object
  // payload; the last one when the key is repeated, as a whole reading of the JSON keeps it.
  // Nothing when the payload is not an object that reads, or the member is absent or not a
  // text. Valid until the next call and while the payload is.
  std::optional<std::string_view> member_text(std::string_view payload, std::string_view quoted_key);

 private:
  // The same by simdjson, whatever the text: slower, as the payload is copied into padded
  // memory and indexed whole.
  std::optional<std::string_view> read_member_text(std::string_view payload, std::string_view key);

  simdjson::ondemand::parser parser_;
  std::string padded_;  // the payload being read, with the room simdjson reads past its end
};

}  // namespace ferno
