/*
 * Turns a request path into a decompressed file with its content type. The path is reduced to a
 * table key, resolve tries the key and its page forms before the entry page, and the match is
 * inflated into a new string for each request. Lookups are binary searches, so the table must stay
 * sorted by path as string_view compares.
 */
#include "host/app/embedded_files.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <utility>

#include <zlib.h>

namespace ferno {
namespace {

constexpr std::string_view kEntryPage = "index.html";

// "/static/app.js?v=1#top" -> "static/app.js"; "/" -> "".
std::string_view table_key(std::string_view request_path) {
  // Without a query or fragment the search gives npos, and substr then keeps the whole path.
  request_path = request_path.substr(0, request_path.find_first_of("?#"));
  while (!request_path.empty() && request_path.front() == '/') request_path.remove_prefix(1);
  while (!request_path.empty() && request_path.back() == '/') request_path.remove_suffix(1);
  return request_path;
}

// A key with no match, such as "reports/7", misses under all three names and gets the entry page,
// so null means that the table lacks that page too.
const EmbeddedFile* resolve(std::span<const EmbeddedFile> table, std::string_view key) {
  if (!key.empty()) {
    const std::string name(key);
    for (const std::string& candidate : {name, name + ".html", name + "/index.html"}) {
      if (const EmbeddedFile* file = find_embedded(table, candidate)) return file;
    }
  }
  return find_embedded(table, kEntryPage);
}

}  // namespace

const EmbeddedFile* find_embedded(std::span<const EmbeddedFile> table, std::string_view path) {
  const auto found = std::lower_bound(table.begin(), table.end(), path,
                                      [](const EmbeddedFile& file, std::string_view wanted) { return file.path < wanted; });
  // lower_bound gives the first path not below the wanted one, which can be another file or the
  // end, so both are ruled out.
  return found != table.end() && found->path == path ? &*found : nullptr;
}

std::string inflate_embedded(const EmbeddedFile& file) {
  std::string body(file.size, '\0');
  // uncompress reads this as the room in the buffer and overwrites it with the number of bytes
  // produced.
  uLongf written = static_cast<uLongf>(file.size);
  const int status = uncompress(reinterpret_cast<Bytef*>(body.data()), &written, reinterpret_cast<const Bytef*>(file.compressed),
                                static_cast<uLong>(file.compressed_size));
  // Data that inflates to fewer bytes than recorded still returns Z_OK, so the count is checked as
  // well; data that needs more room fails by status.
  if (status != Z_OK || written != file.size) {
    throw std::runtime_error("embedded file is damaged: " + std::string(file.path));
  }
  return body;
}

std::optional<ServedFile> serve_embedded(std::span<const EmbeddedFile> table, std::string_view request_path) {
  const EmbeddedFile* file = resolve(table, table_key(request_path));
  if (file == nullptr) return std::nullopt;
  return ServedFile{std::string(file->path), std::string(content_type_for(file->path)), inflate_embedded(*file)};
}

std::string_view content_type_for(std::string_view path) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 15> kTypes{{
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".json", "application/json"},
      {".map", "application/json"},
      {".webmanifest", "application/manifest+json"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".svg", "image/svg+xml"},
      {".ico", "image/x-icon"},
      {".webp", "image/webp"},
      {".woff", "font/woff"},
      {".woff2", "font/woff2"},
      {".txt", "text/plain; charset=utf-8"},
      {".wasm", "application/wasm"},
  }};
  // The order of the table does not matter, as no extension is the ending of another: "a.woff2"
  // does not end with ".woff". Case does matter, so "A.PNG" gets the fallback type.
  for (const auto& [extension, type] : kTypes) {
    if (path.ends_with(extension)) return type;
  }
  return "application/octet-stream";
}

}  // namespace ferno
