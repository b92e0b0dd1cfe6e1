#pragma once
// How host routines report a failure: as an exception carrying the exact text the
// interface shows. The command table turns it into the command's error reply.

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace ferno {

// A failure whose text is the command's whole reply.
class CommandError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A failure reported by the database library (its own text, or the busy text).
class DatabaseError : public CommandError {
 public:
  using CommandError::CommandError;
};

// Runs `work`; a database failure inside it is reported as `prefix` followed by the
// database text. Other failures pass unchanged.
template <class Work>
decltype(auto) with_database_prefix(std::string_view prefix, Work&& work) {
  try {
    return std::forward<Work>(work)();
  } catch (const DatabaseError& error) {
    throw CommandError(std::string(prefix) + error.what());
  }
}

}  // namespace ferno
