/*
 * Uses a named mutex to tell the first start from later ones, and a text file to pass its address
 * to them.
 */
#include "host/app/single_instance.h"

#include <windows.h>

#include <fstream>
#include <system_error>

namespace ferno {

// "Local\" keeps the name within the user's own session.
SingleInstance::SingleInstance(std::filesystem::path address_file) : address_file_(std::move(address_file)) {
  mutex_ = CreateMutexW(nullptr, TRUE, L"Local\\tz.jaleko.ferno");
  // For a taken name CreateMutexW still returns a handle; only the last error tells, so it is read
  // at once.
  first_ = mutex_ != nullptr && GetLastError() != ERROR_ALREADY_EXISTS;
}

SingleInstance::~SingleInstance() {
  if (first_) {
    std::error_code ignored;
    // Removed before the mutex is given up, so that a successor's newly published address is not
    // deleted.
    std::filesystem::remove(address_file_, ignored);
    ReleaseMutex(mutex_);
  }
  if (mutex_ != nullptr) CloseHandle(mutex_);
}

void SingleInstance::publish(const std::string& address) const {
  std::ofstream(address_file_, std::ios::trunc) << address;
}

std::optional<std::string> SingleInstance::running_address() const {
  std::string address;
  if (!(std::ifstream(address_file_) >> address)) return std::nullopt;
  return address;
}

}  // namespace ferno
