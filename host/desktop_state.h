#pragma once
// The only state the host keeps between commands: the signed-in session, behind a lock.
// Create one DesktopState when the program starts and pass it to every dispatch call.

#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace ferno {

// Who acts in which workspace. Never written to disk.
struct LocalSession {
  std::string workspace_id;
  std::string user_id;
};

class DesktopState {
 public:
  DesktopState() = default;
  DesktopState(const DesktopState&) = delete;
  DesktopState& operator=(const DesktopState&) = delete;

  // Each holds the lock only for the copy or the assignment. A lock that cannot be taken
  // throws std::system_error, which the session routines turn into their own texts.
  std::optional<LocalSession> session() const {
    std::lock_guard lock(mutex_);
    return session_;
  }
  void replace_session(LocalSession session) {
    std::lock_guard lock(mutex_);
    session_ = std::move(session);
  }
  void clear_session() {
    std::lock_guard lock(mutex_);
    session_.reset();
  }

 private:
  mutable std::mutex mutex_;
  std::optional<LocalSession> session_;
};

}  // namespace ferno
