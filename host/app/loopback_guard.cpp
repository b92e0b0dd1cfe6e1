/*
 * Judges a request by exact, case-sensitive comparison of its header values, and makes the random
 * token that calls must repeat.
 */
#include "host/app/loopback_guard.h"

#include <array>

#include "host/platform/random_bytes.h"

namespace ferno {

bool host_allowed(std::string_view host, int port) {
  const std::string suffix = ":" + std::to_string(port);
  // With port 5000, "localhost:5000" passes but "localhost" alone does not.
  return host == "127.0.0.1" + suffix || host == "localhost" + suffix;
}

bool origin_allowed(std::string_view origin, std::string_view host) {
  return origin.empty() || origin == "http://" + std::string(host);
}

bool token_matches(std::string_view expected, std::string_view given) {
  if (expected.empty() || expected.size() != given.size()) return false;
  // Gathers the differing bits of every position instead of stopping at the first mismatch, so
  // only equal texts leave zero.
  unsigned char difference = 0;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    difference |= static_cast<unsigned char>(expected[i] ^ given[i]);
  }
  return difference == 0;
}

std::string random_token() {
  static constexpr char kHex[] = "0123456789abcdef";
  std::array<unsigned char, 16> bytes{};
  fill_random(bytes.data(), bytes.size());
  std::string token;
  for (const unsigned char byte : bytes) {
    // High half first: 0x3A becomes "3a".
    token += kHex[byte >> 4];
    token += kHex[byte & 0x0F];
  }
  return token;
}

}  // namespace ferno
