/*
 * Builds an Application whose path callback reports the data directory, copied into it, and whose
 * dialogs use its exports subfolder.
 */
#include "host/app/test_server.h"

#include <memory>

#include "host/app/folder_file_dialogs.h"
#include "host/platform/utf8_path.h"

namespace ferno {

Application test_server_application(const std::filesystem::path& data_dir) {
  return Application{[data_dir] { return PlatformPath{true, utf8_of(data_dir), {}}; },
                     std::make_shared<FolderFileDialogs>(data_dir / "exports"),
                     {}};
}

}  // namespace ferno
