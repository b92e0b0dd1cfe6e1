/*
 * Makes random ids and turns clock instants into UTC text. The date and time functions all go
 * through civil_time(), which splits an instant into calendar fields and the rest of its day, so
 * they agree on where a day or a year begins. new_host_id() stands apart and takes its 16 bytes
 * from fill_random(). Nothing is remembered between calls.
 */
#include "host/host_ids.h"

#include <array>
#include <cstdint>
#include <cstdio>

#include "host/platform/random_bytes.h"

namespace ferno {
namespace {

std::array<unsigned char, 16> random_bytes() {
  std::array<unsigned char, 16> bytes{};
  fill_random(bytes.data(), bytes.size());
  return bytes;
}

struct CivilTime {
  int year;
  unsigned month, day;
  long long seconds_of_day;
  long long nanoseconds;
};

CivilTime civil_time(Clock::time_point instant) {
  using namespace std::chrono;
  const auto since_epoch = duration_cast<nanoseconds>(instant.time_since_epoch());
  // floor, unlike a cast that rounds towards zero, keeps the rest of the day non-negative before
  // 1970: one second before the epoch is day -1 with 86399 seconds left over, which reads
  // 1969-12-31 23:59:59.
  const auto day = floor<days>(since_epoch);
  const auto within_day = since_epoch - day;
  const year_month_day date{sys_days{day}};
  const auto whole_seconds = floor<seconds>(within_day);
  return {static_cast<int>(date.year()), static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
          whole_seconds.count(), (within_day - whole_seconds).count()};
}

// ".123", ".123456", ".123456789" or nothing: the fewest of 0, 3, 6, 9 digits that are exact.
std::string fraction_text(long long nanoseconds) {
  if (nanoseconds == 0) return "";
  std::array<char, 16> buffer{};
  if (nanoseconds % 1000000 == 0) {
    std::snprintf(buffer.data(), buffer.size(), ".%03lld", nanoseconds / 1000000);
  } else if (nanoseconds % 1000 == 0) {
    std::snprintf(buffer.data(), buffer.size(), ".%06lld", nanoseconds / 1000);
  } else {
    std::snprintf(buffer.data(), buffer.size(), ".%09lld", nanoseconds);
  }
  return buffer.data();
}

}  // namespace

std::string new_host_id() {
  auto bytes = random_bytes();
  // The mask keeps the random low half and sets the high half to 4: 0xAB becomes 0x4B.
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);  // version 4
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id;
  id.reserve(36);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Dashes before bytes 4, 6, 8 and 10 give the 8-4-4-4-12 grouping; 32 digits and 4 dashes fill
    // the reserved 36.
    if (i == 4 || i == 6 || i == 8 || i == 10) id += '-';
    id += kHex[bytes[i] >> 4];
    id += kHex[bytes[i] & 0x0F];
  }
  return id;
}

std::string host_timestamp(Clock::time_point instant) {
  const CivilTime time = civil_time(instant);
  std::array<char, 48> buffer{};
  // Second 3661 of the day gives 3661 / 3600 = 1, 61 % 60 = 1 and 3661 % 60 = 1, so 01:01:01.
  std::snprintf(buffer.data(), buffer.size(), "%04d-%02u-%02uT%02lld:%02lld:%02lld", time.year, time.month, time.day,
                time.seconds_of_day / 3600, time.seconds_of_day / 60 % 60, time.seconds_of_day % 60);
  return std::string(buffer.data()) + fraction_text(time.nanoseconds) + "+00:00";
}

std::string host_timestamp_now() { return host_timestamp(Clock::now()); }

std::string iso_date(Clock::time_point instant) {
  const CivilTime time = civil_time(instant);
  std::array<char, 24> buffer{};
  std::snprintf(buffer.data(), buffer.size(), "%04d-%02u-%02u", time.year, time.month, time.day);
  return buffer.data();
}

int utc_year(Clock::time_point instant) { return civil_time(instant).year; }

}  // namespace ferno
