// ferno-test-server <data directory>
// Serves the interface and the command table on a random loopback port for browser tests and
// prints FERNO_TEST_SERVER_URL=http://127.0.0.1:PORT/ once it accepts connections.
// Stops on SIGTERM or SIGINT, and when the process that started it ends.

#include <sys/prctl.h>

#include <pthread.h>

#include <csignal>
#include <exception>
#include <iostream>
#include <thread>

#include "host/app/loopback_server.h"
#include "host/app/test_server.h"

namespace {

// Called before any thread starts, so that every thread inherits the blocked set and only
// the waiting thread below receives the stop signals.
sigset_t block_stop_signals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  return signals;
}

void stop_on_signal(ferno::LoopbackServer& server, sigset_t signals) {
  std::thread([&server, signals] {
    int received = 0;
    sigwait(&signals, &received);
    server.stop();
  }).detach();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: ferno-test-server <data directory>\n";
    return 2;
  }
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  const sigset_t signals = block_stop_signals();
  try {
    ferno::LoopbackServer server(ferno::test_server_application(argv[1]));
    stop_on_signal(server, signals);
    std::cout << "FERNO_TEST_SERVER_URL=" << server.url() << std::endl;
    server.listen();
  } catch (const std::exception& error) {
    std::cerr << "ferno-test-server: " << error.what() << '\n';
    return 1;
  }
}
