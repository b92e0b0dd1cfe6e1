#pragma once
// A helper program started by a test, with its standard output read through a pipe.

#include <sys/types.h>

#include <string>
#include <vector>

namespace ferno::testing {

class ChildProcess {
 public:
  // Starts `program` with `arguments`; throws std::system_error when it cannot be started.
  ChildProcess(const std::string& program, const std::vector<std::string>& arguments);
  ~ChildProcess();  // kills and reaps a child that is still running
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Sends SIGKILL and waits until the child is gone.
  void kill_now();
  // Waits for the child to end by itself; returns its wait status.
  int wait();

  // The next complete line of output (without its newline), waiting for it; "" at the end.
  std::string read_line();
  // Every complete line still in the pipe; call after the child has ended.
  std::vector<std::string> remaining_lines();

 private:
  bool fill();  // reads more output; false at end of output

  pid_t pid_ = -1;
  int output_ = -1;
  std::string buffered_;
};

}  // namespace ferno::testing
