#pragma once
// Taking a command's arguments out of its JSON argument text. Every refusal names the
// command and the argument and gives the reason: "missing field `{key}`",
// "duplicate field `{key}`" or "invalid type: {found}, expected {wanted}".

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/json_text.h"
#include "host/record_service.h"

namespace ferno {

class CommandArguments {
 public:
  // Reads the argument object; duplicate keys anywhere in it are refused.
  static CommandArguments parse(std::string_view command, std::string_view arguments_json);

  // A required text argument.
  std::string text(std::string_view key) const;
  // A required argument of any JSON type (null counts as present).
  const Json& value(std::string_view key) const;
  // A required `MutationRequest`, in its object or its array form.
  MutationRequest mutation_request(std::string_view key) const;
  // A required array of `MutationRequest`, each element in either form.
  std::vector<MutationRequest> mutation_requests(std::string_view key) const;
  // An optional text argument that must be one of `variants` ("unknown variant `{text}`,
  // expected ..." otherwise); nothing when the key is absent. Null is not absent.
  std::optional<std::string> optional_variant(std::string_view key,
                                              std::initializer_list<std::string_view> variants) const;

 private:
  CommandArguments(std::string_view command, Json arguments) : command_(command), arguments_(std::move(arguments)) {}

  [[noreturn]] void refuse(std::string_view key, const std::string& reason) const;
  // The argument under `key` read by `decode`; its refusals name the argument.
  template <class Decode>
  auto decoded(std::string_view key, Decode decode) const;

  std::string command_;
  Json arguments_;
};

}  // namespace ferno
