#include <windows.h>

#include "host/platform/lower_case.h"

namespace ferno {

// Through UTF-16, the system's own text form: one unit, or a surrogate pair above U+FFFF.
char32_t lower_case(char32_t code_point) {
  wchar_t units[2];
  int count = 1;
  if (code_point >= 0x10000) {
    const char32_t offset = code_point - 0x10000;
    units[0] = static_cast<wchar_t>(0xD800 + (offset >> 10));
    units[1] = static_cast<wchar_t>(0xDC00 + (offset & 0x3FF));
    count = 2;
  } else {
    units[0] = static_cast<wchar_t>(code_point);
  }
  wchar_t lowered[2];
  if (LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_LOWERCASE, units, count, lowered, 2, nullptr, nullptr, 0) != count) {
    return code_point;
  }
  if (count == 1) return lowered[0];
  return 0x10000 + ((static_cast<char32_t>(lowered[0]) - 0xD800) << 10) + (static_cast<char32_t>(lowered[1]) - 0xDC00);
}

}  // namespace ferno
