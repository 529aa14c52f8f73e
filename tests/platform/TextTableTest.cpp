#include "platform/foundation/TextTable.h"

#include <gtest/gtest.h>

#include <string>

using platform::TextTable;

// Ids are dense in the order first seen, and every text keeps its id and its bytes while the
// table grows through many resizes and storage blocks.
TEST(TextTable, GivesEachDistinctTextOneDenseId) {
    TextTable table;
    const std::string withNul("a\0b", 3);
    EXPECT_EQ(table.intern(""), 0u);
    EXPECT_EQ(table.intern(withNul), 1u);
    EXPECT_EQ(table.intern(std::string("a")), 2u);
    EXPECT_EQ(table.intern(withNul), 1u);
    EXPECT_EQ(table.intern(std::string(100000, 'x')), 3u); // longer than a storage block
    for (int i = 0; i < 50000; ++i) EXPECT_EQ(table.intern("text " + std::to_string(i)), 4u + unsigned(i));
    for (int i = 0; i < 50000; i += 997) EXPECT_EQ(table.intern("text " + std::to_string(i)), 4u + unsigned(i));
    EXPECT_EQ(table.size(), 50004u);
    EXPECT_EQ(table.text(0), "");
    EXPECT_EQ(table.text(1), withNul);
    EXPECT_EQ(table.text(3), std::string(100000, 'x'));
    EXPECT_EQ(table.text(4 + 49999), "text 49999");
}

// A cleared table starts its ids again and reuses its storage: no text of before shows through.
TEST(TextTable, ClearedTableReadsOnlyWhatComesAfter) {
    TextTable table;
    for (int i = 0; i < 20000; ++i) table.intern("before " + std::to_string(i));
    table.intern(std::string(70000, 'b'));
    table.clear();
    EXPECT_EQ(table.size(), 0u);
    EXPECT_EQ(table.intern(std::string(90000, 'a')), 0u); // longer than any block kept
    for (int i = 0; i < 30000; ++i) EXPECT_EQ(table.intern("after " + std::to_string(i)), 1u + unsigned(i));
    EXPECT_EQ(table.intern("before 5"), 30001u);
    EXPECT_EQ(table.intern("after 7"), 8u);
    EXPECT_EQ(table.text(0), std::string(90000, 'a'));
    EXPECT_EQ(table.text(29999 + 1), "after 29999");
}
