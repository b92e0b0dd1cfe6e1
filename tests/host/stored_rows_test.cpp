// Holding a whole workspace's rows as text: grouping, ordering, and the growing buffer.

#include <gtest/gtest.h>

#include <vector>

#include "host/bulk_buffer.h"
#include "host/stored_rows.h"

namespace ferno {
namespace {

// Collects one table's payloads in their current row order; an unknown name gives an empty list.
// It does not stop at the first match, so a table listed twice would show up as extra payloads.
std::vector<std::string> payloads(const StoredRows& stored, const std::string& table) {
  std::vector<std::string> texts;
  for (const StoredRows::Table& named : stored.tables()) {
    if (named.name != table) continue;
    for (const StoredRows::Row& row : named.rows) texts.emplace_back(stored.payload(row));
  }
  return texts;
}

// Payload 3 is added first but is the newest, so it must move to the end. The three rows sharing
// an instant must stay in the order they were added, which requires a stable sort. The rows of the
// two tables are interleaved to exercise the grouping.
TEST(StoredRows, GroupsByTableInNameOrderAndOrdersEachTableByCreation) {
  const struct {
    const char* table;
    const char* created_at;
    const char* payload;
  } added[] = {
      {"members", "2024-03-01T00:00:00+00:00", "{\"n\":3}"},
      {"loans", "2024-01-01T00:00:00+00:00", "[]"},
      {"members", "2024-01-01T00:00:00+00:00", "{\"n\":1}"},
      {"members", "2024-02-01T00:00:00+00:00", "\"same instant, first\""},
      {"members", "2024-02-01T00:00:00+00:00", "\"same instant, second\""},
      {"members", "2024-02-01T00:00:00+00:00", "\"same instant, third\""},
  };
  StoredRows stored;
  stored.reserve(2, 10);  // a guess too low only costs growing
  std::size_t payload_bytes = 0;
  for (const auto& row : added) {
    stored.add(row.table, row.created_at, row.payload);
    // The total is summed separately here to check the store's own count of payload bytes.
    payload_bytes += std::string_view(row.payload).size();
  }
  stored.order_by_creation();

  std::vector<std::string> names;
  for (const StoredRows::Table& table : stored.tables()) names.push_back(table.name);
  EXPECT_EQ(names, (std::vector<std::string>{"loans", "members"}));
  EXPECT_EQ(payloads(stored, "members"),
            (std::vector<std::string>{"{\"n\":1}", "\"same instant, first\"", "\"same instant, second\"",
                                      "\"same instant, third\"", "{\"n\":3}"}));
  EXPECT_EQ(payloads(stored, "loans"), std::vector<std::string>{"[]"});
  EXPECT_EQ(stored.row_count(), std::size(added));
  EXPECT_EQ(stored.payload_bytes(), payload_bytes);
}

// The bytes FF and FE are both replaced by U+FFFD (EF BF BD), so two different stored names end up
// as one table of three rows. Their creation texts sort as "0", "0.5", "1", giving the payloads 0,
// h, 1 across both spellings.
TEST(StoredRows, TableNamesThatAreNotUtf8AreRepairedAndShareTheirRepairedName) {
  StoredRows stored;
  stored.add("a\xFF", "1", "1");
  stored.add("b", "1", "2");
  stored.add("a\xFF", "0", "0");
  stored.add("a\xFE", "0.5", "h");
  stored.order_by_creation();
  ASSERT_EQ(stored.tables().size(), 2u);
  EXPECT_EQ(payloads(stored, "a\xEF\xBF\xBD"), (std::vector<std::string>{"0", "h", "1"}));
  EXPECT_EQ(payloads(stored, "b"), std::vector<std::string>{"2"});
}

TEST(BulkBuffer, KeepsTheTextAndAtLeastDoublesWhenItGrows) {
  const struct {
    std::size_t filled;
    std::size_t more;
  } cases[] = {{1, 10}, {100, 1}, {1'000, 5'000'000}, {3'000'000, 3'000'000}};
  for (const auto& c : cases) {
    std::string buffer(c.filled, 'x');
    // A distinct last character makes a lost or shifted end visible.
    buffer.back() = 'y';
    const std::size_t before = buffer.capacity();
    make_room(buffer, c.more);
    EXPECT_EQ(buffer, std::string(c.filled - 1, 'x') + 'y');
    EXPECT_GE(buffer.capacity() - buffer.size(), c.more);
    // `before - c.filled` is the room there was. Doubling is required only when that was too
    // little: a buffer of 100 with capacity 100, asked for one more byte, must reach at least 200.
    if (before - c.filled < c.more) EXPECT_GE(buffer.capacity(), 2 * before);
  }
}

TEST(BulkBuffer, LeavesABufferWithRoomAlone) {
  std::string buffer;
  buffer.reserve(1'000);
  buffer = "abc";
  // Taken after the assignment, when 997 of at least 1000 bytes are still free. Asking for 500
  // must then leave the storage where it is, so the pointer stays the same.
  const char* storage = buffer.data();
  make_room(buffer, 500);
  EXPECT_EQ(buffer.data(), storage);
  EXPECT_EQ(buffer, "abc");
}

}  // namespace
}  // namespace ferno
