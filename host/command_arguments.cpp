/*
 * Turns a command's argument text into typed values, or into a CommandError naming the command.
 * The decoders work on a bare Json value and throw DecodeError without knowing which argument they
 * are reading; decoded() catches it and refuse() adds the names. parse() comes first and yields
 * the object that the accessors read without changing it. Decoding happens when an accessor is
 * called, so an extra argument that no handler asks for is not refused.
 */
#include "host/command_arguments.h"

#include "host/text.h"

namespace ferno {
namespace {

// A decoding refusal before the argument it belongs to is known.
class DecodeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Long texts are cut in refusal messages.
constexpr std::size_t kShownTextBytes = 80;

// Short values are quoted in full, while arrays and objects are only named by kind, which keeps a
// refusal short however large the argument is. Signed and unsigned integers are described alike,
// since the sender cannot tell them apart.
std::string found_description(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return std::string("boolean `") + (value.get<bool>() ? "true" : "false") + "`";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
      return "integer `" + json_text(value) + "`";
    case Json::value_t::number_float:
      return "floating point `" + json_text(value) + "`";
    case Json::value_t::string: {
      const std::string& text = value.get_ref<const std::string&>();
      // The cut counts bytes and may fall inside a multi-byte character, so the piece passes
      // through valid_utf8 before it is written as JSON. A text of exactly 80 bytes is shown
      // whole; one of 81 bytes loses its last byte and gains the ellipsis.
      const std::string shown = json_text(Json(valid_utf8(text.substr(0, kShownTextBytes))));
      return "string " + shown + (text.size() > kShownTextBytes ? "…" : "");
    }
    case Json::value_t::array:
      return "sequence";
    default:
      return "map";
  }
}

[[noreturn]] void invalid_type(const Json& value, std::string_view wanted) {
  throw DecodeError("invalid type: " + found_description(value) + ", expected " + std::string(wanted));
}

[[noreturn]] void missing_field(std::string_view key) { throw DecodeError("missing field `" + std::string(key) + "`"); }

std::string text_of(const Json& value) {
  if (!value.is_string()) invalid_type(value, "a string");
  return value.get<std::string>();
}

// Worded like the other refusals: "expected `a`" for one variant, "expected one of `a`, `b`"
// for more.
std::string variant_of(const Json& value, std::initializer_list<std::string_view> variants) {
  // A value that is not text is refused here as an invalid type, before the variants are compared.
  // The comparison is exact, including upper and lower case.
  std::string text = text_of(value);
  for (const std::string_view variant : variants) {
    if (text == variant) return text;
  }
  // With the single variant "current", the text "old" gives: unknown variant `old`, expected
  // `current`.
  std::string expected = variants.size() == 1 ? "" : "one of ";
  bool first = true;
  for (const std::string_view variant : variants) {
    expected += (first ? "`" : ", `") + std::string(variant) + "`";
    first = false;
  }
  const std::string shown = valid_utf8(std::string_view(text).substr(0, kShownTextBytes));
  throw DecodeError("unknown variant `" + shown + (text.size() > kShownTextBytes ? "…" : "") + "`, expected " +
                    expected);
}

bool boolean_of(const Json& value) {
  if (!value.is_boolean()) invalid_type(value, "a boolean");
  return value.get<bool>();
}

// The fields of a record sent as an object (by key) or as an array (by position).
class RecordFields {
 public:
  // Keeps a reference to the value, so the value must outlive this object. The shape is settled
  // here, which lets the lookups below assume an object or an array of the right length.
  RecordFields(const Json& value, std::string_view record_name, std::size_t field_count) : value_(value) {
    const std::string wanted = "struct " + std::string(record_name);
    if (!value.is_object() && !value.is_array()) invalid_type(value, wanted);
    // find() indexes an array without a bounds check, so the length must match exactly: 6 or 8
    // elements for a record of 7 fields are refused. An object is not counted, and its unknown
    // keys are ignored.
    if (value.is_array() && value.size() != field_count) {
      throw DecodeError("invalid length " + std::to_string(value.size()) + ", expected " + wanted + " with " +
                        std::to_string(field_count) + " elements");
    }
  }

  // Null means the key is absent from an object. A JSON null that was sent is returned as a
  // present field, and in the array form each position is present.
  const Json* find(std::size_t position, const char* key) const {
    if (value_.is_array()) return &value_[position];
    const auto found = value_.find(key);
    return found == value_.end() ? nullptr : &*found;
  }

  const Json& required(std::size_t position, const char* key) const {
    const Json* field = find(position, key);
    if (field == nullptr) missing_field(key);
    return *field;
  }

 private:
  const Json& value_;
};

RecordFilter decode_filter(const Json& value) {
  const RecordFields fields(value, "RecordFilter", 3);
  // Braced initialisers are evaluated left to right, so when several fields are bad the first in
  // this order is the one reported. The value is taken as any JSON type, null included.
  return {text_of(fields.required(0, "column")), text_of(fields.required(1, "operator")), fields.required(2, "value")};
}

std::vector<RecordFilter> decode_filters(const Json& value) {
  if (!value.is_array()) invalid_type(value, "a sequence");
  std::vector<RecordFilter> filters;
  for (const Json& filter : value) filters.push_back(decode_filter(filter));
  return filters;
}

std::optional<std::string> decode_on_conflict(const Json* value) {
  // An absent key and an explicit null mean the same here, unlike for the required fields.
  if (value == nullptr || value->is_null()) return std::nullopt;
  return text_of(*value);
}

MutationRequest decode_mutation_request(const Json& value) {
  // The positions 0 to 6 below are the array form's layout; moving or adding a field changes what
  // such an array means, and the count 7 must follow.
  const RecordFields fields(value, "MutationRequest", 7);
  MutationRequest request;
  request.table = text_of(fields.required(0, "table"));
  request.action = text_of(fields.required(1, "action"));
  request.payload = fields.required(2, "payload");
  request.filters = decode_filters(fields.required(3, "filters"));
  request.select = boolean_of(fields.required(4, "select"));
  request.single = boolean_of(fields.required(5, "single"));
  // Uses find() because the object form may omit this key. The array form must still carry seven
  // elements, with null in the last place for no value.
  request.on_conflict = decode_on_conflict(fields.find(6, "onConflict"));
  return request;
}

std::vector<MutationRequest> decode_mutation_requests(const Json& value) {
  if (!value.is_array()) invalid_type(value, "a sequence");
  std::vector<MutationRequest> requests;
  requests.reserve(value.size());
  // The first bad request ends the decoding, and no partial list is returned. The refusal names
  // the argument as a whole, not the index of the failing element.
  for (const Json& request : value) requests.push_back(decode_mutation_request(request));
  return requests;
}

}  // namespace

CommandArguments CommandArguments::parse(std::string_view command, std::string_view arguments_json) {
  Json arguments;
  try {
    arguments = parse_json(arguments_json, DuplicateKeys::kRefuse);
  } catch (const JsonTextError& error) {
    // The key is empty when the error belongs to no single top-level argument; the message then
    // names just the command.
    const std::string& key = error.top_level_key();
    throw CommandError("invalid args " + (key.empty() ? std::string() : "`" + valid_utf8(key) + "` ") +
                       "for command `" + std::string(command) + "`: " + error.what());
  }
  // Valid JSON that is not an object, such as [] or null, is refused here, because the accessors
  // look arguments up by key.
  if (!arguments.is_object()) {
    throw CommandError("invalid args for command `" + std::string(command) +
                       "`: invalid type: " + found_description(arguments) + ", expected a map");
  }
  return CommandArguments(command, std::move(arguments));
}

void CommandArguments::refuse(std::string_view key, const std::string& reason) const {
  throw CommandError("invalid args `" + std::string(key) + "` for command `" + command_ + "`: " + reason);
}

const Json& CommandArguments::value(std::string_view key) const {
  const auto found = arguments_.find(key);
  if (found == arguments_.end()) refuse(key, "missing field `" + std::string(key) + "`");
  return *found;
}

template <class Decode>
auto CommandArguments::decoded(std::string_view key, Decode decode) const {
  // Stays outside the try: a missing argument is already refused with its full wording as a
  // CommandError.
  const Json& argument = value(key);
  try {
    return decode(argument);
  } catch (const DecodeError& error) {
    // refuse() never returns, so this path needs no return value and the deduced type comes from
    // the decoder alone.
    refuse(key, error.what());
  }
}

std::string CommandArguments::text(std::string_view key) const { return decoded(key, text_of); }

MutationRequest CommandArguments::mutation_request(std::string_view key) const {
  return decoded(key, decode_mutation_request);
}

std::vector<MutationRequest> CommandArguments::mutation_requests(std::string_view key) const {
  return decoded(key, decode_mutation_requests);
}

std::optional<std::string> CommandArguments::optional_variant(std::string_view key,
                                                              std::initializer_list<std::string_view> variants) const {
  // Must come before decoded(), which would refuse an absent key as a missing field.
  if (!arguments_.contains(key)) return std::nullopt;
  return decoded(key, [variants](const Json& value) { return variant_of(value, variants); });
}

}  // namespace ferno
