#pragma once
// The application the test server runs: its files below a given directory and, having no
// dialogs, backups saved into `data_dir`/exports and restored from the file named by
// FERNO_TEST_OPEN_FILE, else the newest backup there.

#include <filesystem>

#include "host/commands.h"

namespace ferno {

Application test_server_application(const std::filesystem::path& data_dir);

}  // namespace ferno
