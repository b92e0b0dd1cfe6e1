#pragma once
// The content security policy sent with every page of the interface.

#include <string>
#include <string_view>

namespace ferno {

// Builds the policy. `own_sources` names the origin the page's commands and images come from
// besides 'self' (for the window: "ferno: ferno://app"); empty when 'self' already covers it.
std::string content_policy(std::string_view own_sources);

}  // namespace ferno
