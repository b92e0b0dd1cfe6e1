#pragma once
// The per-user data directory in which every database file of the program lives.

#include <filesystem>

#include "host/commands.h"

namespace ferno {

// Resolves user_data_dir()/data_folder and creates it with any missing parents.
// Resolved afresh on every call. Throws CommandError:
//   "Eneo la data halijapatikana: {platform error}" when the platform names no directory,
//   "Data haijaandaliwa: {system error}" when the directory cannot be created.
std::filesystem::path app_dir(const Application& app);

}  // namespace ferno
