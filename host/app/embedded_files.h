#pragma once
// The interface files compiled into the program, and how a request path finds one.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ferno {

// One file of the built interface, stored zlib-compressed.
struct EmbeddedFile {
  std::string_view path;        // relative to the interface root, without a leading "/"
  const char* compressed;
  std::size_t compressed_size;
  std::size_t size;             // size once decompressed
};

// The table generated at build time from the interface build (sorted by path).
std::span<const EmbeddedFile> embedded_interface_files();

// A file ready to send: its bytes and content type.
struct ServedFile {
  std::string path;
  std::string content_type;
  std::string body;
};

// Finds the file for a request path ("/", "/static/app.js", "/reports?x=1"): the exact file,
// then the path plus ".html", then the path plus "/index.html", then "index.html". Only the
// table is consulted, never the disk. Empty only when the table has no "index.html".
std::optional<ServedFile> serve_embedded(std::span<const EmbeddedFile> table, std::string_view request_path);

// Looks up one exact path in the table.
const EmbeddedFile* find_embedded(std::span<const EmbeddedFile> table, std::string_view path);

// Decompresses a file of the table; throws std::runtime_error when its data is damaged.
std::string inflate_embedded(const EmbeddedFile& file);

// Content type sent for a file, chosen by its extension.
std::string_view content_type_for(std::string_view path);

}  // namespace ferno
