// Finding, decompressing and typing the interface files compiled into the program.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <zlib.h>

#include "host/app/embedded_files.h"

namespace ferno {
namespace {

// A small table built the way the generator builds the real one.
using FileList = std::vector<std::pair<std::string, std::string>>;  // path, content

// Checks how files held as zlib data in a table are found by request path, decompressed and given
// a content type. FixtureTable compresses small bodies and owns the bytes its EmbeddedFile entries
// point to, and site() keeps one such table for the lookup tests. serve_embedded goes the whole
// way from request to body and type, while find_embedded and inflate_embedded do the lookup and
// the decompression separately. The last test holds the program's own table against the interface
// build on disk.
class FixtureTable {
 public:
  explicit FixtureTable(FileList files) {
    for (auto& [path, body] : files) {
      // The upper limit for the compressed length, so the buffer is large enough for any body;
      // compress2 then replaces size with the length it really wrote.
      uLongf size = compressBound(static_cast<uLong>(body.size()));
      std::string compressed(size, '\0');
      compress2(reinterpret_cast<Bytef*>(compressed.data()), &size, reinterpret_cast<const Bytef*>(body.data()),
                static_cast<uLong>(body.size()), 9);
      // Without this cut the entry would carry the unused zero bytes and too large a compressed
      // size.
      compressed.resize(size);
      storage_.push_back({path, std::move(compressed), body.size()});
    }
    // A second loop, run once storage_ has stopped growing: the entries point into its strings,
    // and a push_back that reallocates could leave earlier pointers dangling.
    for (const Stored& stored : storage_) {
      entries_.push_back({stored.path, stored.compressed.data(), stored.compressed.size(), stored.size});
    }
  }
  std::span<const EmbeddedFile> table() const { return entries_; }

 private:
  struct Stored {
    std::string path;
    std::string compressed;
    std::size_t size;
  };
  std::vector<Stored> storage_;
  std::vector<EmbeddedFile> entries_;
};

const FixtureTable& site() {
  // Built on the first call and kept until the program ends, so the spans taken from it stay valid
  // in every test.
  static const FixtureTable table(FileList{{"index.html", "entry"},
                                           {"reports.html", "reports page"},
                                           {"settings/index.html", "settings page"},
                                           {"static/app.js", "code"}});
  return table;
}

TEST(EmbeddedFiles, RequestPathsResolveInFallbackOrder) {
  // The query and fragment are dropped first. An exact file wins, then the name with .html, then
  // index.html inside that folder, and last the entry page: /static is a folder without an index,
  // so it gets the top index.html.
  const struct {
    const char* request;
    const char* served;
  } cases[] = {
      {"/", "index.html"},
      {"", "index.html"},
      {"/index.html", "index.html"},
      {"/static/app.js", "static/app.js"},
      {"/static/app.js?v=3#top", "static/app.js"},
      {"/reports", "reports.html"},
      {"/reports/", "reports.html"},
      {"/settings", "settings/index.html"},
      {"/unknown/page", "index.html"},
      {"/../../etc/passwd", "index.html"},
      {"/static", "index.html"},
  };
  for (const auto& c : cases) {
    const auto file = serve_embedded(site().table(), c.request);
    ASSERT_TRUE(file.has_value()) << c.request;
    EXPECT_EQ(file->path, c.served) << c.request;
  }
}

TEST(EmbeddedFiles, ServedFileIsDecompressedWithItsType) {
  const auto file = serve_embedded(site().table(), "/static/app.js");
  ASSERT_TRUE(file.has_value());
  EXPECT_EQ(file->body, "code");
  EXPECT_EQ(file->content_type, "text/javascript; charset=utf-8");
}

TEST(EmbeddedFiles, TableWithoutEntryPageServesNothingForUnknownPaths) {
  const FixtureTable only_script(FileList{{"static/app.js", "code"}});
  EXPECT_FALSE(serve_embedded(only_script.table(), "/missing").has_value());
  EXPECT_TRUE(serve_embedded(only_script.table(), "/static/app.js").has_value());
}

TEST(EmbeddedFiles, DamagedDataIsReportedNotServed) {
  // 13 is the true length of the text, so the failure comes from its content and not from a read
  // past its end.
  const EmbeddedFile damaged{"index.html", "not zlib data", 13, 40};
  EXPECT_THROW(inflate_embedded(damaged), std::runtime_error);
}

TEST(EmbeddedFiles, ContentTypesFollowTheExtension) {
  // The last extension decides, so index.js.map is JSON and not a script; an unknown one such as
  // .bin gets the general binary type.
  const struct {
    const char* path;
    const char* type;
  } cases[] = {
      {"index.html", "text/html; charset=utf-8"},
      {"static/index-1a2b.js", "text/javascript; charset=utf-8"},
      {"static/style.css", "text/css; charset=utf-8"},
      {"favicon.png", "image/png"},
      {"static/font.woff2", "font/woff2"},
      {"brand/mark.svg", "image/svg+xml"},
      {"static/index.js.map", "application/json"},
      {"data.bin", "application/octet-stream"},
  };
  for (const auto& c : cases) EXPECT_EQ(content_type_for(c.path), c.type) << c.path;
}

std::string read_file(const std::filesystem::path& path) {
  // Binary mode keeps line endings as they are, which the byte-for-byte comparison needs.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The program carries exactly the files of this build's interface build, byte for byte.
TEST(EmbeddedFiles, ProgramCarriesEveryFileOfTheInterfaceBuild) {
  const std::filesystem::path dist = FERNO_INTERFACE_DIST;
  std::vector<std::string> on_disk;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dist)) {
    // Table paths are relative with forward slashes, and generic_string gives that form on every
    // platform.
    if (entry.is_regular_file()) on_disk.push_back(std::filesystem::relative(entry.path(), dist).generic_string());
  }
  const auto table = embedded_interface_files();
  // Equal counts rule out extra entries in the table, since the loop below only looks from the
  // disk towards the table.
  ASSERT_EQ(table.size(), on_disk.size());
  for (const std::string& path : on_disk) {
    const EmbeddedFile* file = find_embedded(table, path);
    ASSERT_NE(file, nullptr) << path;
    EXPECT_EQ(inflate_embedded(*file), read_file(dist / path)) << path;
  }
  // Named one by one because the comparison above would still pass if a file were absent from both
  // the build and the table.
  for (const char* required : {"index.html", "favicon.png", "apple-touch-icon.png", "og.png", "brand/ferno-mark.png"}) {
    EXPECT_NE(find_embedded(table, required), nullptr) << required;
  }
}

}  // namespace
}  // namespace ferno
