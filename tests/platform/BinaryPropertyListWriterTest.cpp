/*
 * Writes property list trees to binary form and reads the bytes back along two paths, as a parsed
 * tree and as a Value. sample() supplies the tree for the broad test, while the second test builds
 * its trees from library nodes directly. Trees are compared through xmlOf, because a tree read
 * back shares no nodes with the one written.
 */
#include "platform/foundation/BinaryPropertyListWriter.h"
#include "platform/foundation/PropertyList.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace platform;

namespace {

// The library allocates the text, so it is freed here once copied. If no text comes back, the
// result is an empty string rather than a read through null.
std::string xmlOf(plist_t node) {
    char* xml = nullptr;
    std::uint32_t length = 0;
    plist_to_xml(node, &xml, &length);
    std::string out(xml ? xml : "", xml ? length : 0);
    std::free(xml);
    return out;
}

Value sample() {
    Array many;
    for (int i = 0; i < 300; ++i) many.push_back(Value("item " + std::to_string(i % 40))); // two-byte references
    // The integers cross the format's size steps: 7 fits one byte, 300 needs two, 70000 needs four
    // and 1 << 40 needs eight. The 20 data bytes exceed the 14 that a marker can count by itself,
    // so their length is written separately.
    Dictionary dict{{"ascii", Value("plain")},
                    {"accents and more", Value("Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB5")},
                    {"empty", Value("")},
                    {"long text over fourteen", Value(std::string(70000, 'x'))}, // four-byte offsets
                    {"small", Value(7LL)},
                    {"two bytes", Value(300LL)},
                    {"four bytes", Value(70000LL)},
                    {"large", Value(1LL << 40)},
                    {"negative", Value(-5LL)},
                    {"real", Value(2.5)},
                    {"yes", Value(true)},
                    {"no", Value(false)},
                    {"date", Value(Date(790000000.25))},
                    {"data", Value(Data(20, 0xAB))},
                    {"many", Value(std::move(many))},
                    {"nested", Value(Dictionary{{"inner", Value(Array{Value(1LL), Value(Array{})})}})}};
    return Value(std::move(dict));
}

} // namespace

// The bytes are read back by the library itself and checked as sound, and equal the tree written.
TEST(BinaryPropertyListWriter, TheLibraryReadsBackEveryKindOfValue) {
    PlistPtr tree(PropertyList::nodeFromValue(sample()));
    Data bytes = BinaryPropertyListWriter::write(tree.get());
    ASSERT_TRUE(PropertyList::isSoundBinary(bytes));
    PlistPtr read = PropertyList::parse(bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(xmlOf(read.get()), xmlOf(tree.get()));
    auto value = PropertyList::valueFromData(bytes);
    ASSERT_TRUE(value.ok());
    EXPECT_EQ(value.value(), sample());
}

TEST(BinaryPropertyListWriter, ReferencesAndEmptyRoots) {
    PlistPtr uids(plist_new_array());
    // 255 is the last value to fit one byte and 256 the first to need two; 70000 is past 65535,
    // the two-byte limit.
    for (std::uint64_t uid : {0ULL, 255ULL, 256ULL, 70000ULL}) plist_array_append_item(uids.get(), plist_new_uid(uid));
    PlistPtr read = PropertyList::parse(BinaryPropertyListWriter::write(uids.get()));
    ASSERT_TRUE(read);
    EXPECT_EQ(xmlOf(read.get()), xmlOf(uids.get()));

    PlistPtr empty(plist_new_dict());
    PlistPtr emptyRead = PropertyList::parse(BinaryPropertyListWriter::write(empty.get()));
    ASSERT_TRUE(emptyRead);
    EXPECT_EQ(plist_dict_get_size(emptyRead.get()), 0u);
}
