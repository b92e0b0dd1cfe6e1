#pragma once
// What the window needs before it opens: the embedded interface and its content policy.

#include <span>
#include <string>

#include "host/app/embedded_files.h"

namespace ferno {

struct DesktopContext {
  std::span<const EmbeddedFile> files;
  std::string content_policy;
};

// Builds and checks the context on a separate thread with an 8 MiB stack, as the start-up
// sequence requires. Ends the process with status 101 when the thread cannot be created or
// the embedded interface is unusable.
DesktopContext build_desktop_context();

}  // namespace ferno
