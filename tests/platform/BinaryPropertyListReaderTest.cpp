/*
 * Checks a reader that works directly on the bytes of a binary property list, finding objects by
 * index and decoding them on request. Sound lists come from the library's writer or are assembled
 * by hand for forms it may not write; their values are compared with the expected ones. Damaged
 * lists start from a small sound one with one part changed, and must give an error from the
 * reader, the general parser and the keyed unarchiver alike. The helpers build the layout in
 * order: header, objects, offset table, trailer.
 */
#include "platform/foundation/BinaryPropertyListReader.h"
#include "platform/foundation/BinaryPropertyListWriter.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/PropertyList.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace platform;
using Reader = BinaryPropertyListReader;

namespace {

// Writes the highest byte first: 300 in two bytes becomes 01 2C. Positions above the eighth byte
// are written as zero, because shifting a 64-bit value by 64 or more is undefined. A value too
// large for the width loses its high bytes.
void putBig(Data& out, std::uint64_t value, std::size_t width) {
    for (std::size_t i = width; i-- > 0;) out.push_back(i < 8 ? static_cast<std::uint8_t>(value >> (8 * i)) : 0);
}

// A list assembled object by object, so each case can damage one part of the layout.
struct Layout {
    std::size_t offsetSize = 1, refSize = 1;
    // Left unset, these take the true values that bplist works out. A set one changes what the
    // trailer claims, not where the bytes really are.
    std::optional<std::uint64_t> count, top, tableAt;
    std::map<std::size_t, std::uint64_t> offsets; // replaced entries of the offset table
};

// Object 0 is the top object unless the layout says otherwise. For sound() the objects start at 8,
// 11 and 13, the table at 15 and the 32-byte trailer at 18, which makes 50 bytes.
Data bplist(const std::vector<Data>& objects, const Layout& layout = {}) {
    Data out{'b', 'p', 'l', 'i', 's', 't', '0', '0'};
    std::vector<std::uint64_t> offsets;
    for (const Data& object : objects) {
        offsets.push_back(out.size());
        out.insert(out.end(), object.begin(), object.end());
    }
    // The index must be that of an existing object, since the vector does not check it. Entries
    // are cut to offsetSize when written, so ~0ULL >> 8 in a one-byte table becomes 255, still
    // past the 50 bytes of the sound list.
    for (const auto& [index, offset] : layout.offsets) offsets[index] = offset;
    const std::uint64_t tableAt = out.size();
    for (std::uint64_t offset : offsets) putBig(out, offset, layout.offsetSize);
    out.insert(out.end(), 6, 0);
    out.push_back(static_cast<std::uint8_t>(layout.offsetSize));
    out.push_back(static_cast<std::uint8_t>(layout.refSize));
    putBig(out, layout.count.value_or(objects.size()), 8);
    putBig(out, layout.top.value_or(0), 8);
    putBig(out, layout.tableAt.value_or(tableAt), 8);
    return out;
}

// An array whose members are the given objects, with two-byte references.
Data array16(const std::vector<std::uint64_t>& members) {
    // The low four bits hold the member count. This works up to 14 members, as 15 there means that
    // a separate length follows.
    Data out{static_cast<std::uint8_t>(0xA0 | members.size())};
    for (std::uint64_t member : members) putBig(out, member, 2);
    return out;
}

// The sound list the damaged ones start from: [5, "x"].
std::vector<Data> sound() { return {{0xA2, 1, 2}, {0x10, 5}, {0x51, 'x'}}; }

// Reads by way of the node tree, as a second opinion on the reader's result. Failures come back as
// plain strings, so a comparison fails with a readable text rather than a crash.
Value libraryValue(const Data& bytes) {
    PlistPtr tree = PropertyList::parse(bytes);
    if (!tree) return Value("unreadable");
    auto value = PropertyList::valueFromNode(tree.get());
    return value ? value.value() : Value("unconvertible");
}

} // namespace

TEST(BinaryPropertyListReader, ReadsWhatTheLibraryReads) {
    Dictionary dict{{"ascii", Value("plain")},
                    {"accents and more", Value("Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB5")},
                    {"long text", Value(std::string(70000, 'x'))}, // four-byte offsets
                    {"integers", Value(Array{Value(7), Value(300), Value(70000), Value(1LL << 40), Value(-5)})},
                    {"real", Value(2.5)},
                    {"flags", Value(Array{Value(true), Value(false)})},
                    {"date", Value(Date(790000000.25))},
                    {"data", Value(Data(20, 0xAB))},
                    {"nested", Value(Dictionary{{"inner", Value(Array{Value(1), Value(Array{})})}})}};
    Array many;
    for (int i = 0; i < 300; ++i) many.push_back(Value("item " + std::to_string(i % 40))); // two-byte references
    dict.emplace("many", Value(std::move(many)));
    const Data bytes = PropertyList::binaryData(Value(dict));

    auto list = Reader::open(bytes);
    ASSERT_TRUE(list.ok()) << list.error().description;
    auto value = list->value(list->top());
    ASSERT_TRUE(value.ok()) << value.error().description;
    // The same bytes are read three ways, by the reader, through the node tree and by
    // valueFromData, and all must give the original dictionary.
    EXPECT_EQ(*value, Value(dict));
    EXPECT_EQ(*value, libraryValue(bytes));
    EXPECT_EQ(PropertyList::valueFromData(bytes).valueOr(Value()), Value(dict));

    // Keyed reads in place; anything out of range or of another kind reads as null.
    auto real = list->find(list->top(), "real");
    ASSERT_TRUE(real);
    EXPECT_EQ(list->real(*real), 2.5);
    EXPECT_FALSE(list->find(list->top(), "absent"));
    EXPECT_FALSE(list->find(*real, "real"));
    // count() is one past the last index, so it names no object.
    EXPECT_EQ(list->kind(list->count()), Reader::Kind::Null);
    EXPECT_EQ(list->kind(list->member(*real, 0)), Reader::Kind::Null);
    // A real is not converted: asking for 2.5 as an integer gives 0, not 2.
    EXPECT_EQ(list->integer(*real), 0);
    EXPECT_FALSE(list->text(*real));
}

// A repeated key: find answers its first value, findLast its last (as value() keeps it); both
// read wide keys, and neither answers a key that is absent or a container that is no dictionary.
TEST(BinaryPropertyListReader, FindsTheFirstOrTheLastOfARepeatedKey) {
    // The top dictionary has four pairs, its key references first (1, 2, 1, 6) and then its values
    // (3, 4, 5, 7). "k" is object 1 and occurs twice, with values 1 and 3; "j" has 2. Object 6 is
    // "w" stored in two-byte units, with value 4.
    const Data bytes = bplist({{0xD4, 1, 2, 1, 6, 3, 4, 5, 7},
                               {0x51, 'k'},
                               {0x51, 'j'},
                               {0x10, 1},
                               {0x10, 2},
                               {0x10, 3},
                               {0x61, 0x00, 'w'},
                               {0x10, 4}});
    auto list = Reader::open(bytes);
    ASSERT_TRUE(list.ok()) << list.error().description;
    const Reader::Index top = list->top();
    struct Case {
        const char* key;
        std::optional<std::int64_t> first, last;
    } cases[] = {{"k", 1, 3}, {"j", 2, 2}, {"w", 4, 4}, {"absent", std::nullopt, std::nullopt}, {"", std::nullopt, std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const auto first = list->find(top, c.key), last = list->findLast(top, c.key);
        ASSERT_EQ(first.has_value(), c.first.has_value());
        ASSERT_EQ(last.has_value(), c.last.has_value());
        if (c.first) {
            EXPECT_EQ(list->integer(*first), *c.first);
        }
        if (c.last) {
            EXPECT_EQ(list->integer(*last), *c.last);
        }
    }
    // Object 3 is an integer, so there are no keys to search. Neither this nor an absent key may
    // mark the list as damaged.
    EXPECT_FALSE(list->findLast(3, "k"));
    EXPECT_FALSE(list->damaged());
}

// Forms other writers use: four-byte reals, sixteen-byte integers, sets, wide keys; and UIDs.
TEST(BinaryPropertyListReader, ReadsTheFormatsOtherForms) {
    // The marker announces sixteen bytes: a high half of zero, then a low half of 42.
    Data sixteen{0x14};
    putBig(sixteen, 0, 8);
    putBig(sixteen, 42, 8);
    // The key "ke" is in two-byte units. Its array holds a four-byte real 1.5, the wide integer
    // 42, a set that reads as an array with the date 1.0, one character written as a surrogate
    // pair, and a UID whose bytes 01 02 give 258.
    const Data bytes = bplist({{0xD1, 1, 2},
                               {0x62, 0x00, 'k', 0x00, 'e'},
                               {0xA5, 3, 4, 5, 6, 8},
                               {0x22, 0x3F, 0xC0, 0x00, 0x00},
                               sixteen,
                               {0xC1, 7},
                               {0x62, 0xD8, 0x3C, 0xDF, 0xB5},
                               {0x33, 0x3F, 0xF0, 0, 0, 0, 0, 0, 0},
                               {0x81, 0x01, 0x02}});
    auto value = PropertyList::valueFromData(bytes);
    ASSERT_TRUE(value.ok()) << value.error().description;
    EXPECT_EQ(*value, Value(Dictionary{{"ke", Value(Array{Value(1.5), Value(42), Value(Array{Value(Date(1.0))}),
                                                          Value("\xF0\x9F\x8E\xB5"), Value(258)})}}))
        << "a UID reads as its number";
}

TEST(BinaryPropertyListReader, DamagedListsAnswerAnError) {
    // The flags sort the damage into three kinds: lists that do not open, lists that open but hold
    // a malformed object, and lists whose objects are well formed but cannot become a tree of
    // values.
    struct Case {
        const char* name;
        Data bytes;
        bool opens; // trailer, offset table and top object sound: the damage is met as it is read
        bool sound; // every object sound: damaged only as a tree of values
    };
    // Replaces one object of the sound list. bplist works out the offsets afresh, so a replacement
    // of another length does not disturb the other objects.
    auto with = [](std::size_t index, Data object) {
        std::vector<Data> objects = sound();
        objects[index] = std::move(object);
        return bplist(objects);
    };
    auto layout = [](auto change) {
        Layout l;
        change(l);
        return bplist(sound(), l);
    };
    // Text whose length is given by a following eight-byte integer, here the largest there is.
    // Adding such a length to a position wraps round, so a bounds check done that way would pass.
    Data huge{0x5F, 0x13};
    putBig(huge, ~0ULL, 8);
    // A dictionary claiming 2^62 pairs, whose two one-byte references each would take 2^63 bytes.
    Data pairs{0xDF, 0x13};
    putBig(pairs, 1ULL << 62, 8);
    std::vector<Data> deep, bomb;
    // Each array holds just the next one, 600 levels down to an integer. In the second list each
    // of 60 arrays names the next one twice, so 61 small objects would unfold into 2^60 values.
    for (std::uint64_t i = 0; i < 600; ++i) deep.push_back(array16({i + 1}));
    deep.push_back({0x10, 1});
    for (std::uint64_t i = 0; i < 60; ++i) bomb.push_back(array16({i + 1, i + 1}));
    bomb.push_back({0x10, 1});
    Layout wide; // over 255 objects and bytes
    // array16 writes two-byte references, so refSize must be 2. Both lists also run past byte 255,
    // too far for one-byte offsets.
    wide.offsetSize = wide.refSize = 2;
    Data wrongHeader = bplist(sound());
    wrongHeader[7] = '1';

    const Case cases[] = {
        {"too short for a trailer", Data(39, 0), false, false},
        {"another header", wrongHeader, false, false},
        {"offsets zero bytes wide", layout([](Layout& l) { l.offsetSize = 0; }), false, false},
        {"offsets nine bytes wide", layout([](Layout& l) { l.offsetSize = 9; }), false, false},
        {"references zero bytes wide", layout([](Layout& l) { l.refSize = 0; }), false, false},
        {"references nine bytes wide", layout([](Layout& l) { l.refSize = 9; }), false, false},
        {"no objects", layout([](Layout& l) { l.count = 0; }), false, false},
        {"top object beyond the count", layout([](Layout& l) { l.top = 3; }), false, false},
        {"table inside the header", layout([](Layout& l) { l.tableAt = 2; }), false, false},
        {"table beyond the trailer", layout([](Layout& l) { l.tableAt = 1000; }), false, false},
        {"count overflows the table size", layout([](Layout& l) {
             // 2^62 entries of 8 bytes make 2^65, which wraps to 0 in 64 bits: a table size
             // computed without an overflow check would seem to fit.
             l.count = 1ULL << 62;
             l.offsetSize = 8;
         }),
         false, false},
        {"offset into the header", layout([](Layout& l) { l.offsets[1] = 3; }), true, false},
        {"offset into the table", layout([](Layout& l) { l.offsets[1] = 15; }), true, false},
        {"offset beyond the objects", layout([](Layout& l) { l.offsets[1] = ~0ULL >> 8; }), true, false},
        {"reference beyond the count", with(0, {0xA2, 1, 7}), true, false},
        {"text longer than the file", with(2, huge), true, false},
        {"dictionary pairs beyond any size", with(0, pairs), false, false},
        {"length not an integer", with(2, {0x5F, 0x51, 'x'}), true, false},
        {"length sixteen bytes wide", with(2, {0x5F, 0x14, 0, 1}), true, false},
        {"integer cut short", with(1, {0x13, 0, 5}), true, false},
        {"data cut short", with(2, {0x43, 1}), true, false},
        {"unknown marker", with(1, {0x70}), true, false},
        {"fill byte as an object", with(1, {0x0F}), true, false},
        {"real sixteen bytes wide", with(1, {0x24, 0}), true, false},
        {"UID of sixteen bytes", with(1, {0x8F, 0}), true, false},
        {"array inside itself", with(0, {0xA2, 0, 1}), true, true},
        {"nested beyond the limit", bplist(deep, wide), true, true},
        {"shared arrays doubling sixty times", bplist(bomb, wide), true, true},
        {"half a surrogate pair", with(2, {0x61, 0xD8, 0x3C}), true, true},
        {"one-byte text that is not UTF-8", with(2, {0x51, 0xFF}), true, true},
        {"null among plain values", with(1, {0x00}), true, true},
        {"dictionary key that is no text", bplist({{0xD1, 1, 1}, {0x10, 1}}), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto list = Reader::open(c.bytes);
        EXPECT_EQ(list.ok(), c.opens);
        if (list.ok()) {
            // Every case that opens must still fail when its values are read, including those
            // whose objects are all well formed.
            EXPECT_FALSE(list->value(list->top()).ok());
            // checkAll looks at the objects one by one, so it accepts an array inside itself or
            // nesting that is too deep, which only fail as a tree.
            EXPECT_EQ(list->checkAll().ok(), c.sound);
            EXPECT_EQ(list->damaged(), !c.sound) << "a malformed object read marks the list";
        }
        auto value = PropertyList::valueFromData(c.bytes);
        ASSERT_FALSE(value.ok());
        // The error code is the same whether the list failed to open or failed later while its
        // values were read.
        EXPECT_EQ(value.error().code, 3840);
        // A list with a malformed object must not be called sound. Where the objects are well
        // formed, either answer passes.
        EXPECT_FALSE(PropertyList::isSoundBinary(c.bytes) && !c.sound);
        auto archive = KeyedUnarchiver::unarchiveValue(c.bytes);
        // The unarchiver must refuse the same bytes, and reports them under its own code rather
        // than the parser's.
        ASSERT_FALSE(archive.ok());
        EXPECT_EQ(archive.error().code, 4864);
    }
}
