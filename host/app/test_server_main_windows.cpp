// ferno-test-server.exe <data directory>
// The Windows form of the test server, for browser tests run under Wine: prints
// FERNO_TEST_SERVER_URL=http://127.0.0.1:PORT/ once it accepts connections and stops when its
// standard input closes (the test that started it ended, or died) or on Ctrl+C.

#include <windows.h>
// windows.h first: shellapi.h needs its types.
#include <shellapi.h>

#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <thread>

#include "host/app/loopback_server.h"
#include "host/app/test_server.h"

namespace {

ferno::LoopbackServer* running = nullptr;

BOOL WINAPI stop_on_console_event(DWORD) {
  if (running != nullptr) running->stop();
  return TRUE;
}

// The data directory, read from the wide command line so that any folder name arrives whole.
std::filesystem::path data_dir_argument() {
  int count = 0;
  LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  std::filesystem::path directory = count == 2 ? std::filesystem::path(arguments[1]) : std::filesystem::path();
  LocalFree(arguments);
  return directory;
}

}  // namespace

int main() {
  const std::filesystem::path data_dir = data_dir_argument();
  if (data_dir.empty()) {
    std::cerr << "usage: ferno-test-server <data directory>\n";
    return 2;
  }
  try {
    ferno::LoopbackServer server(ferno::test_server_application(data_dir));
    running = &server;
    SetConsoleCtrlHandler(stop_on_console_event, TRUE);
    std::thread([&server] {
      while (std::getchar() != EOF) {
      }
      server.stop();
    }).detach();
    std::cout << "FERNO_TEST_SERVER_URL=" << server.url() << std::endl;
    server.listen();
  } catch (const std::exception& error) {
    std::cerr << "ferno-test-server: " << error.what() << '\n';
    return 1;
  }
}
