#pragma once
// One running FERNO per user: the first start holds a named mutex and leaves its address in
// the data folder; a later start finds the mutex taken and reads the address instead.

#include <filesystem>
#include <optional>
#include <string>

namespace ferno {

class SingleInstance {
 public:
  explicit SingleInstance(std::filesystem::path address_file);
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  bool first() const { return first_; }
  // Called by the first start once its server listens.
  void publish(const std::string& address) const;
  // The first start's address, read by a later one.
  std::optional<std::string> running_address() const;

 private:
  std::filesystem::path address_file_;
  void* mutex_ = nullptr;
  bool first_ = false;
};

}  // namespace ferno
