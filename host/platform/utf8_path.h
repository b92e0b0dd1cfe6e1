#pragma once
// Paths are UTF-8 text everywhere in the host. std::filesystem::path built from a narrow
// string takes the system's code page on Windows, so every crossing between text and path
// goes through these two functions.

#include <filesystem>
#include <string>
#include <string_view>

namespace ferno {

std::filesystem::path path_from_utf8(std::string_view text);
std::string utf8_of(const std::filesystem::path& path);

}  // namespace ferno
