/*
 * Lower-cases by the C.UTF-8 locale, or A to Z alone when that locale cannot be created.
 */
#include <locale.h>

#include <cwctype>

#include "host/platform/lower_case.h"

namespace ferno {
namespace {

locale_t utf8_locale() {
  // Created on the first call and kept, even when null.
  static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  return locale;
}

}  // namespace

char32_t lower_case(char32_t code_point) {
  if (const locale_t locale = utf8_locale()) {
    return static_cast<char32_t>(towlower_l(static_cast<wint_t>(code_point), locale));
  }
  return code_point >= 'A' && code_point <= 'Z' ? code_point + ('a' - 'A') : code_point;
}

}  // namespace ferno
