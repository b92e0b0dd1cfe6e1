#pragma once
// Checks the test server applies to every request, so that only pages it served itself can
// reach the host: the Host header (against DNS rebinding), the Origin header (against other
// sites) and the per-run token (on every command call).

#include <string>
#include <string_view>

namespace ferno {

// "127.0.0.1:PORT" or "localhost:PORT".
bool host_allowed(std::string_view host, int port);

// An absent Origin (empty) passes; a present one must be "http://" followed by the Host.
bool origin_allowed(std::string_view origin, std::string_view host);

// Compares in time independent of where the texts differ.
bool token_matches(std::string_view expected, std::string_view given);

// 32 random hexadecimal digits.
std::string random_token();

}  // namespace ferno
