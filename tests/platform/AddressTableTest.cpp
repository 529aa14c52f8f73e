#include "platform/foundation/AddressTable.h"

#include <gtest/gtest.h>

#include <vector>

using platform::AddressTable;

// Every address keeps its number while the table grows through many resizes; addresses that
// share all but a few bits (neighbours in one array) are told apart, and null is never stored.
TEST(AddressTable, FindsEachAddressItWasGivenAndNoOther) {
    AddressTable table;
    std::vector<int> cells(100000);
    EXPECT_EQ(table.find(&cells[0]), AddressTable::kMissing);
    for (std::size_t i = 0; i < cells.size(); i += 2) table.insert(&cells[i], i * 7);
    table.insert(nullptr, 1);
    EXPECT_EQ(table.size(), cells.size() / 2);
    EXPECT_EQ(table.find(nullptr), AddressTable::kMissing);
    for (std::size_t i = 0; i < cells.size(); ++i)
        EXPECT_EQ(table.find(&cells[i]), i % 2 == 0 ? i * 7 : AddressTable::kMissing) << i;
}
