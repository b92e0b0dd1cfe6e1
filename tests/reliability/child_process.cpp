/*
 * Starts a program with its standard output tied to a pipe, splits what comes through into lines,
 * and ends the program with SIGKILL or waits for it to finish. Both line readers draw on one
 * buffer that fill tops up, so bytes read past a newline are kept for the next call. A pid of -1
 * marks a child that has already been reaped.
 */
#include "child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

extern char** environ;

namespace ferno::testing {
namespace {

[[noreturn]] void system_failure(int code, const char* what) {
  throw std::system_error(code, std::generic_category(), what);
}

}  // namespace

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments) {
  int pipe_ends[2];
  if (pipe2(pipe_ends, O_CLOEXEC) != 0) system_failure(errno, "pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // O_CLOEXEC closes both pipe ends in the child; the copy made by dup2 lacks that flag and stays
  // open as its output.
  posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  const int code = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop its write end, or read would never report the end after the child dies.
  close(pipe_ends[1]);
  output_ = pipe_ends[0];
  if (code != 0) {
    pid_ = -1;
    system_failure(code, "posix_spawn");
  }
}

ChildProcess::~ChildProcess() {
  if (pid_ > 0) kill_now();
  if (output_ >= 0) close(output_);
}

void ChildProcess::kill_now() {
  ::kill(pid_, SIGKILL);
  wait();
}

int ChildProcess::wait() {
  int status = 0;
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  // Once reaped, the number may be reused for another process, so the destructor must not signal
  // it.
  pid_ = -1;
  return status;
}

bool ChildProcess::fill() {
  char chunk[4096];
  ssize_t got = 0;
  do {
    got = read(output_, chunk, sizeof chunk);
  } while (got < 0 && errno == EINTR);
  if (got <= 0) return false;
  buffered_.append(chunk, static_cast<std::size_t>(got));
  return true;
}

std::string ChildProcess::read_line() {
  std::size_t end = buffered_.find('\n');
  while (end == std::string::npos) {
    if (!fill()) return {};
    end = buffered_.find('\n');
  }
  std::string line = buffered_.substr(0, end);
  buffered_.erase(0, end + 1);
  return line;
}

std::vector<std::string> ChildProcess::remaining_lines() {
  while (fill()) {
  }
  std::vector<std::string> lines;
  for (std::size_t end = buffered_.find('\n'); end != std::string::npos; end = buffered_.find('\n')) {
    lines.push_back(buffered_.substr(0, end));
    buffered_.erase(0, end + 1);
  }
  return lines;  // a line cut off by the kill stays unread: it was never acknowledged
}

}  // namespace ferno::testing
