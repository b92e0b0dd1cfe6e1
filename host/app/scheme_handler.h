#pragma once
// Serves the embedded interface to the web view on the program's own URI scheme.

#include <webkit2/webkit2.h>

#include "host/app/desktop_context.h"

namespace ferno {

// `context` must outlive the web context.
void register_interface_scheme(WebKitWebContext* web_context, const DesktopContext& context);

}  // namespace ferno
