/*
 * Assembles the policy as one string in which the caller's extra sources widen connect-src and
 * img-src only, while scripts stay limited to 'self'.
 */
#include "host/app/content_policy.h"

namespace ferno {

std::string content_policy(std::string_view own_sources) {
  // The leading space separates the extra sources from 'self'.
  const std::string own = own_sources.empty() ? std::string() : " " + std::string(own_sources);
  return "default-src 'self'; "
         "connect-src 'self'" + own + "; "
         "img-src 'self'" + own + " data: blob:; "
         "style-src 'self' 'unsafe-inline'; "
         "font-src 'self' data:; "
         "script-src 'self'; "
         "object-src 'none'; "
         "base-uri 'self'; "
         "frame-ancestors 'none'; "
         "form-action 'self'";
}

}  // namespace ferno
