#pragma once
// Ids and timestamps made by the host.

#include <chrono>
#include <string>

namespace ferno {

using Clock = std::chrono::system_clock;

// A random version 4 UUID: 36 lower-case hexadecimal characters in the 8-4-4-4-12 pattern.
std::string new_host_id();

// RFC 3339 UTC text: date, "T", time to the second, a fraction of 3, 6 or 9 digits only
// when it is not zero (the fewest that show it exactly), and always the offset "+00:00".
std::string host_timestamp(Clock::time_point instant);
std::string host_timestamp_now();

// The UTC calendar date of an instant as "YYYY-MM-DD".
std::string iso_date(Clock::time_point instant);

// The UTC calendar year of an instant.
int utc_year(Clock::time_point instant);

}  // namespace ferno
