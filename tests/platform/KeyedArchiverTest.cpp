/*
 * Archives object graphs and plain values with KeyedArchiver, then reads them back with
 * KeyedUnarchiver or walks the stored property list with libplist. Most tests start from
 * sampleGraph, whose shared child and back links show whether identity survives. The failure tests
 * take a good archive, alter its property-list nodes or raw bytes, and expect an error instead of
 * a partial object. A registered spy class counts how often the unarchiver creates an instance;
 * that count is shared by the tests in this process.
 */
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/BinaryPropertyListReader.h"
#include "platform/foundation/Hashing.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/PropertyList.h"
#include "support/ArchiveSampleNode.h"

#include <plist/plist.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

using namespace platform;

namespace {

// The unarchiver creates only classes named in the set it is given. This one covers what
// sampleGraph archives and deliberately leaves out ArchiveSpy, which later tests use as a
// registered but refused class.
const KeyedUnarchiver::ClassSet kAllowed{"ArchiveSampleNode"};

// root -> children a, b; both own the same sub-object s; each child links back to root weakly.
std::shared_ptr<ArchiveSampleNode> sampleGraph() {
    auto root = ArchiveSampleNode::make("root");
    // This value needs more than 32 bits, and the next one is negative in the 32-bit field. The
    // fractions 0.25 and .5 are exact in binary, so the tests can compare them with plain
    // equality.
    root->number = -5000000000;
    root->small = -1;
    root->weight = 0.25;
    root->flag = true;
    root->blob = Data{0, 1, 2, 255};
    root->when = Date(700000000.5);
    root->tags = Value(Dictionary{{"list", Value(Array{Value("x"), Value(3), Value(true)})}, {"empty", Value(Array{})}});
    // One pointer goes to both children. After decoding, a->shared and b->shared must again be the
    // same object, which a tree-like copy would not give.
    auto shared = ArchiveSampleNode::make("shared");
    for (const char* name : {"a", "b"}) {
        auto child = ArchiveSampleNode::make(name);
        child->shared = shared;
        ArchiveSampleNode::adopt(root, child);
    }
    return root;
}

// A failed decode is recorded with its description and gives null, as does a root of another
// class. Callers therefore assert the pointer before using it.
std::shared_ptr<ArchiveSampleNode> decodeSample(const Data& bytes) {
    auto result = KeyedUnarchiver::unarchiveObject(bytes, kAllowed);
    EXPECT_TRUE(result.ok()) << (result.ok() ? "" : result.error().description);
    return result.ok() ? std::dynamic_pointer_cast<ArchiveSampleNode>(*result) : nullptr;
}

// The node returned still belongs to the dictionary, so callers must not free it. A missing key
// gives null.
plist_t dictItem(plist_t dict, const char* key) { return plist_dict_get_item(dict, key); }

// The zero start matters: libplist leaves it alone when the node is no UID, and index 0 is the
// slot of $null.
std::uint64_t uidOf(plist_t node) {
    std::uint64_t uid = 0;
    plist_get_uid_val(node, &uid);
    return uid;
}

// A UID in a keyed archive is an index into the top-level $objects array, so following any
// reference means one lookup there.
plist_t objectAt(plist_t archive, std::uint64_t uid) {
    return plist_array_get_item(dictItem(archive, "$objects"), static_cast<std::uint32_t>(uid));
}

// Takes two steps: the object's $class reference leads to a class dictionary in $objects, and that
// dictionary holds the name.
std::string classNameOf(plist_t archive, plist_t object) {
    plist_t cls = objectAt(archive, uidOf(dictItem(object, "$class")));
    return plist_get_string_ptr(dictItem(cls, "$classname"), nullptr);
}

} // namespace

TEST(KeyedArchive, ObjectGraphWithSharedSubObjectAndCycleRoundTrips) {
    Data bytes = KeyedArchiver::archivedData(sampleGraph());
    auto root = decodeSample(bytes);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->name, "root");
    EXPECT_EQ(root->number, -5000000000);
    EXPECT_EQ(root->small, -1);
    EXPECT_EQ(root->weight, 0.25);
    EXPECT_TRUE(root->flag);
    EXPECT_EQ(root->blob, (Data{0, 1, 2, 255}));
    EXPECT_EQ(root->when, Date(700000000.5));
    EXPECT_EQ(root->tags, sampleGraph()->tags);
    ASSERT_EQ(root->children.size(), 2u);
    auto a = root->children[0], b = root->children[1];
    EXPECT_EQ(a->name, "a");
    EXPECT_EQ(b->name, "b");
    ASSERT_TRUE(a->shared);
    EXPECT_EQ(a->shared, b->shared); // one object, not two copies
    EXPECT_EQ(a->shared->name, "shared");
    // The links to the parent are weak, so these locks succeed only while the local root keeps the
    // graph alive.
    EXPECT_EQ(a->parent.lock(), root);
    EXPECT_EQ(b->parent.lock(), root);
    EXPECT_TRUE(root->parent.expired());
    // Encoding the decoded graph gives the same archive.
    EXPECT_EQ(KeyedArchiver::archivedData(root), bytes);
}

TEST(KeyedArchive, WritesThePlatformLayout) {
    Data bytes = KeyedArchiver::archivedData(sampleGraph());
    ASSERT_GE(bytes.size(), 8u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 8), "bplist00");

    PlistPtr archive = PropertyList::parse(bytes);
    plist_t a = archive.get();
    ASSERT_EQ(plist_get_node_type(a), PLIST_DICT);
    EXPECT_STREQ(plist_get_string_ptr(dictItem(a, "$archiver"), nullptr), "NSKeyedArchiver");
    std::uint64_t version = 0;
    plist_get_uint_val(dictItem(a, "$version"), &version);
    EXPECT_EQ(version, 100000u);
    EXPECT_STREQ(plist_get_string_ptr(objectAt(a, 0), nullptr), "$null");

    plist_t rootRef = dictItem(dictItem(a, "$top"), "root");
    ASSERT_EQ(plist_get_node_type(rootRef), PLIST_UID);
    plist_t root = objectAt(a, uidOf(rootRef));
    EXPECT_EQ(classNameOf(a, root), "ArchiveSampleNode");
    plist_t rootClass = objectAt(a, uidOf(dictItem(root, "$class")));
    plist_t classes = dictItem(rootClass, "$classes");
    // $classes lists the object's own class first and its ancestors after it, which puts NSObject
    // at index 1.
    ASSERT_EQ(plist_array_get_size(classes), 2u);
    EXPECT_STREQ(plist_get_string_ptr(plist_array_get_item(classes, 1), nullptr), "NSObject");

    // Strings by reference, numbers inline, containers and dates as their class dictionaries.
    EXPECT_STREQ(plist_get_string_ptr(objectAt(a, uidOf(dictItem(root, "name"))), nullptr), "root");
    // The number is negative, yet libplist reports signed and unsigned integers under this one
    // node type.
    EXPECT_EQ(plist_get_node_type(dictItem(root, "number")), PLIST_UINT);
    EXPECT_EQ(plist_get_node_type(dictItem(root, "flag")), PLIST_BOOLEAN);
    EXPECT_EQ(plist_get_node_type(dictItem(root, "weight")), PLIST_REAL);
    EXPECT_EQ(plist_get_node_type(objectAt(a, uidOf(dictItem(root, "blob")))), PLIST_DATA);
    plist_t when = objectAt(a, uidOf(dictItem(root, "when")));
    EXPECT_EQ(classNameOf(a, when), "NSDate");
    EXPECT_EQ(plist_get_node_type(dictItem(when, "NS.time")), PLIST_REAL);
    plist_t children = objectAt(a, uidOf(dictItem(root, "children")));
    EXPECT_EQ(classNameOf(a, children), "NSArray");
    EXPECT_EQ(plist_array_get_size(dictItem(children, "NS.objects")), 2u);
    plist_t tags = objectAt(a, uidOf(dictItem(root, "tags")));
    EXPECT_EQ(classNameOf(a, tags), "NSDictionary");
    EXPECT_EQ(plist_array_get_size(dictItem(tags, "NS.keys")), 2u);
    // Even the keys of a stored dictionary are references into $objects, in an array parallel to
    // the one for its members.
    EXPECT_EQ(plist_get_node_type(plist_array_get_item(dictItem(tags, "NS.keys"), 0)), PLIST_UID);

    // The shared sub-object is written once.
    plist_t first = objectAt(a, uidOf(plist_array_get_item(dictItem(children, "NS.objects"), 0)));
    plist_t second = objectAt(a, uidOf(plist_array_get_item(dictItem(children, "NS.objects"), 1)));
    EXPECT_EQ(uidOf(dictItem(first, "shared")), uidOf(dictItem(second, "shared")));
    // The back link is a reference to the very slot $top names. Writing the parent as a new object
    // would never end on this cycle.
    EXPECT_EQ(uidOf(dictItem(first, "parent")), uidOf(rootRef));
}

TEST(KeyedArchive, LoadsWithThePropertyListTool) {
    // The shell lookup returns non-zero when the tool is not on the path, and the test is then
    // skipped rather than failed.
    if (std::system("command -v plistutil >/dev/null 2>&1") != 0) GTEST_SKIP() << "plistutil not installed";
    // The process id keeps test processes running side by side out of each other's directory.
    auto dir = std::filesystem::temp_directory_path() / ("keyed-archive-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto file = dir / "graph.archive";
    Data bytes = KeyedArchiver::archivedData(sampleGraph());
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the tool opens the file.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

    std::string xml;
    // Error output is merged into the pipe, so the tool's own message appears when the exit status
    // check fails. The quotes keep a temporary path with spaces in one argument.
    std::string command = "plistutil -i '" + file.string() + "' -o - 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_TRUE(pipe);
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) xml.append(buffer, n);
    // pclose waits for the tool to exit, so the directory must not be removed before this call.
    EXPECT_EQ(::pclose(pipe), 0) << xml;
    std::filesystem::remove_all(dir);

    for (const char* expected :
         {"<key>$archiver</key>", "<string>NSKeyedArchiver</string>", "<key>$version</key>", "<integer>100000</integer>",
          "<key>$top</key>", "<key>root</key>", "<key>CF$UID</key>", "<string>$null</string>", "<key>$classname</key>",
          "<string>ArchiveSampleNode</string>", "<key>NS.objects</key>", "<key>NS.keys</key>", "<key>NS.time</key>"})
        EXPECT_NE(xml.find(expected), std::string::npos) << expected;
}

TEST(KeyedArchive, PlainValueTreesRoundTrip) {
    const Value cases[] = {
        Value("root string"),
        Value(-7),
        Value(Array{}),
        Value(Dictionary{{"int", Value(-3)},
                         {"big", Value(1LL << 40)},
                         {"real", Value(1.5)},
                         {"yes", Value(true)},
                         {"text", Value("caf\xc3\xa9")},
                         {"data", Value(Data{9, 8})},
                         {"date", Value(Date(-12.25))},
                         {"nested", Value(Array{Value(Dictionary{}), Value(Array{Value("deep")}), Value("deep")})}}),
        // Absent members are stored as null marker objects, since a collection cannot hold "$null".
        Value(Array{Value(1.5), Value(), Value(Dictionary{{"gap", Value()}})}),
    };
    for (const Value& value : cases) {
        SCOPED_TRACE(value.description());
        auto decoded = KeyedUnarchiver::unarchiveValue(KeyedArchiver::archivedData(value));
        ASSERT_TRUE(decoded.ok()) << decoded.error().description;
        EXPECT_EQ(*decoded, value);
        // The type is checked separately, so an integer that came back as a real would be caught
        // whatever equality makes of the two.
        EXPECT_EQ(decoded->type(), value.type());
    }
}

TEST(KeyedArchive, ContainersOfObjectsKeepIdentity) {
    auto item = ArchiveSampleNode::make("item");
    // Both keys hold the same pointer. The decoded map must hand out one object under a and b,
    // which the pointer comparison below verifies.
    std::map<std::string, std::shared_ptr<ArchiveSampleNode>> index{{"a", item}, {"b", item}};
    auto decoded = KeyedUnarchiver::unarchivedRoot(KeyedArchiver::archivedData(ArchiveNode::fromObjectMap(index)), kAllowed);
    ASSERT_TRUE(decoded.ok()) << decoded.error().description;
    ASSERT_TRUE(decoded->isMap());
    auto a = decoded->map().at("a").objectAs<ArchiveSampleNode>();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->name, "item");
    EXPECT_EQ(a, decoded->map().at("b").objectAs<ArchiveSampleNode>());

    // An object root is not a plain value.
    EXPECT_FALSE(KeyedUnarchiver::unarchiveValue(KeyedArchiver::archivedData(item)).ok());
}

// Archives keep their tables' storage from one to the next on a thread, and archive() reuses
// its output's: nothing of an archive shows in the next, and no archived object is kept alive.
TEST(KeyedArchive, ArchivesInARowMatchFreshOnes) {
    // Uses a new archiver for every call, as the reference for the static archivedData and
    // archive, which produce the same root by the shorter route.
    auto fresh = [](const ArchiveNode& root) {
        KeyedArchiver archiver;
        archiver.encodeObject(root, "root");
        return archiver.encodedData();
    };
    // The 20,000 distinct texts make the tables grow well past what the other roots need, and the
    // 70,000-character string has a length that no longer fits in 16 bits.
    Array many;
    for (int i = 0; i < 20000; ++i) many.push_back(Value("text " + std::to_string(i)));
    many.push_back(Value(std::string(70000, 'x')));
    const ArchiveNode large(Value(std::move(many)));
    auto graph = sampleGraph();
    std::weak_ptr<ArchiveSampleNode> released = graph;
    {
        // Large and small roots alternate, so bytes or table entries left from a large archive
        // would show in the smaller one after it. The block ends the life of this array, whose
        // nodes hold the graph too, before the release check below.
        const ArchiveNode roots[] = {large, ArchiveNode(graph), ArchiveNode(Value("small")), large, ArchiveNode(graph)};
        Data kept; // as the data cache saves: one buffer, each archive written over the last
        for (const ArchiveNode& root : roots) {
            EXPECT_EQ(KeyedArchiver::archivedData(root), fresh(root));
            KeyedArchiver::archive(root, kept);
            EXPECT_EQ(kept, fresh(root));
        }
    }
    auto decoded = decodeSample(KeyedArchiver::archivedData(graph));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->name, "root");
    // This drops the last owner in the test; decoded is a separate graph. Were the archiver's
    // retained tables still holding a pointer, released would not expire.
    graph.reset();
    EXPECT_TRUE(released.expired());
}

TEST(KeyedArchive, SetsAreWrittenAsSetsAndReadAsArrays) {
    KeyedArchiver archiver;
    archiver.encodeSet(Array{"a", "b"}, "ids");
    Data bytes = archiver.encodedData();
    const std::string text(bytes.begin(), bytes.end());
    // A binary property list stores ASCII text as plain bytes, so the class name can be searched
    // for without parsing.
    EXPECT_NE(text.find("NSSet"), std::string::npos);

    // The empty class set is enough here: sets, arrays and strings decode as plain values and need
    // no permission.
    KeyedUnarchiver unarchiver(bytes, {});
    EXPECT_EQ(unarchiver.decodeValue("ids"), Value(Array{"a", "b"}));
    EXPECT_FALSE(unarchiver.hasFailed());
}

TEST(KeyedArchive, TopLevelKeysAreEscapedAndReadable) {
    KeyedArchiver archiver;
    archiver.encodeInteger(7, "$class"); // a class key that collides with the layout's own keys
    archiver.encodeString("text", "title");
    archiver.encodeString(std::nullopt, "absent");
    Data bytes = archiver.encodedData();

    KeyedUnarchiver unarchiver(bytes, {});
    EXPECT_EQ(unarchiver.decodeInteger("$class"), 7);
    EXPECT_EQ(unarchiver.decodeString("title"), "text");
    // A key encoded as null is present but decodes to nothing, while a key never encoded is not
    // present at all. Reading either one gives an empty or zero result without failing the decode.
    EXPECT_TRUE(unarchiver.containsValueForKey("absent"));
    EXPECT_EQ(unarchiver.decodeString("absent"), std::nullopt);
    EXPECT_FALSE(unarchiver.containsValueForKey("missing"));
    EXPECT_EQ(unarchiver.decodeInteger("missing"), 0);
    EXPECT_FALSE(unarchiver.hasFailed());
    // A wrong type does fail the decode, unlike a missing key, so this read has to come after the
    // check that nothing has failed yet.
    EXPECT_EQ(unarchiver.decodeInteger("title"), 0); // a string is not a number
    EXPECT_TRUE(unarchiver.hasFailed());
}

TEST(KeyedArchive, AKeyEncodedAgainKeepsItsLastValueOnce) {
    KeyedArchiver archiver;
    archiver.encodeInteger(1, "count");
    archiver.encodeDouble(-2.5, "ratio");
    archiver.encodeInteger(-3, "count");
    PlistPtr archive = PropertyList::parse(archiver.encodedData());
    ASSERT_TRUE(archive);
    // Three encode calls leave two entries, because the second count replaces the first instead of
    // adding a duplicate key.
    EXPECT_EQ(plist_dict_get_size(dictItem(archive.get(), "$top")), 2u);

    // encodedData is called a second time on the same archiver, which must give a complete archive
    // again.
    KeyedUnarchiver unarchiver(archiver.encodedData(), {});
    EXPECT_EQ(unarchiver.decodeInteger("count"), -3);
    EXPECT_DOUBLE_EQ(unarchiver.decodeDouble("ratio"), -2.5);
}

// Stored archives are compared and shared as files: the writer's bytes stay exactly as they
// were, shared texts, reference widths and object order included.
TEST(KeyedArchive, WritesTheSameBytesAsBefore) {
    KeyedArchiver archiver;
    archiver.encodeString(std::string("name"), "name"); // a string equal to a key is written once
    archiver.encodeString(std::string("$null"), "$null");
    // Encoding n twice also fixes the bytes for a replaced key: the second value takes over and no
    // trace of a second entry may appear.
    archiver.encodeInteger(1, "n");
    archiver.encodeInteger(-2, "n");
    archiver.encodeSet(Array{Value("NSSet"), Value(), Value(2.5)}, "set");
    archiver.encodeValue(Value(Dictionary{{"caf\xC3\xA9", Value(Date(1.5))}, {"name", Value(Data{7, 8})}}), "d");
    archiver.encodeBool(true, "b");
    const std::string expected = "62706c6973743030d40103051302040614582476657273696f6e12000186a059"
                                 "2461726368697665725f100f4e534b6579656441726368697665725424746f70"
                                 "d60708090a0b0c0d0e0f101112546e616d655624246e756c6c516e5373657451"
                                 "6451628001800213fffffffffffffffe8008800e0958246f626a65637473af10"
                                 "0f15071516171d2021232a2b2e32333655246e756c6c554e53536574d218191a"
                                 "1b5824636c61737365735a24636c6173736e616d65a21b1c564e534e756c6c58"
                                 "4e534f626a656374d11e1f5624636c6173738004234004000000000000d21819"
                                 "2216a2161cd2241e25295a4e532e6f626a65637473a326272880038005800680"
                                 "076400630061006600e9d218192c2da22d1c564e5344617465d22f1e3031574e"
                                 "532e74696d65233ff8000000000000800a420708d218193435a2351c5c4e5344"
                                 "696374696f6e617279d337241e383b3e574e532e6b657973a2393a80098001a2"
                                 "3c3d800b800c800d00080011001a001f0029003b0040004d00520059005b005f"
                                 "00610063006500670070007200740075007e00900096009c00a100aa00b500b8"
                                 "00bf00c800cb00d200d400dd00e200e500ea00f500f900fb00fd00ff0101010a"
                                 "010f01120119011e0126012f013101340139013c014901500158015b015d015f"
                                 "0162016401660000000000000201000000000000003f00000000000000000000"
                                 "000000000168";
    EXPECT_EQ(Hashing::hexString(archiver.encodedData()), expected);

    // Over 65,536 objects: references and offsets take four bytes.
    Array many;
    // Every fourth member is a date of its own, 10,000 in all. The other 30,000 members draw on
    // just 750 texts, since i % 1000 has the same remainder by four as i, so the digest covers
    // both distinct and shared objects.
    for (int i = 0; i < 40000; ++i) many.push_back(i % 4 ? Value("s" + std::to_string(i % 1000)) : Value(Date(i)));
    EXPECT_EQ(Hashing::sha1Hex(KeyedArchiver::archivedData(ArchiveNode(Value(std::move(many))))),
              "1a8e6bb4462ad595ad72488b607621b0715d6e17");
}

namespace {

// An archive of the sample graph, altered through its property-list form.
Data alteredArchive(const std::function<void(plist_t archive, plist_t root)>& alter) {
    // The archive is parsed into nodes, changed in place and written out again. The callback
    // borrows both nodes; PlistPtr owns the tree, so anything the callback attaches is freed with
    // it.
    PlistPtr archive = PropertyList::parse(KeyedArchiver::archivedData(sampleGraph()));
    plist_t root = objectAt(archive.get(), uidOf(dictItem(dictItem(archive.get(), "$top"), "root")));
    alter(archive.get(), root);
    return PropertyList::binaryData(archive.get());
}

// The array takes over the node, and the index returned can be used at once as the UID that refers
// to it.
std::uint32_t appendObject(plist_t archive, plist_t node) {
    plist_t objects = dictItem(archive, "$objects");
    plist_array_append_item(objects, node);
    return plist_array_get_size(objects) - 1;
}

} // namespace

TEST(KeyedArchive, MalformedArchivesFailWithAnError) {
    struct Case {
        const char* name;
        // Holding a function rather than the bytes means each archive is built only when its case
        // runs, inside the trace that names it.
        std::function<Data()> bytes;
    };
    // The inner lambda copies f, because the parameter is gone by the time the case runs. The
    // callbacks themselves capture set by reference, which works since it lives as long as the
    // table.
    auto alter = [](std::function<void(plist_t, plist_t)> f) { return [f] { return alteredArchive(f); }; };
    // Replaces an existing entry under the key and hands ownership of the node to the dictionary.
    auto set = [](plist_t dict, const char* key, plist_t node) { plist_dict_set_item(dict, key, node); };
    const Case cases[] = {
        {"empty", [] { return Data{}; }},
        {"not a property list", [] { return Data{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}; }},
        {"truncated",
         [] {
             Data d = KeyedArchiver::archivedData(sampleGraph());
             // A binary property list ends with the trailer that locates its offset table and top
             // object, so half a file has lost the way in.
             d.resize(d.size() / 2);
             return d;
         }},
        {"root is an array", [] { return PropertyList::binaryData(Value(Array{Value(1)})); }},
        {"XML form",
         [] {
             // The content is intact and just the encoding differs, which shows that the
             // unarchiver accepts the binary form alone.
             PlistPtr p = PropertyList::parse(KeyedArchiver::archivedData(sampleGraph()));
             char* xml = nullptr;
             std::uint32_t length = 0;
             plist_to_xml(p.get(), &xml, &length);
             // The text is copied before libplist's buffer is released with its matching free
             // function.
             Data d(xml, xml + length);
             plist_to_xml_free(xml);
             return d;
         }},
        {"other archiver", alter([&](plist_t a, plist_t) { set(a, "$archiver", plist_new_string("Other")); })},
        {"missing $top", alter([](plist_t a, plist_t) { plist_dict_remove_item(a, "$top"); })},
        {"$top without root", alter([&](plist_t a, plist_t) { set(a, "$top", plist_new_dict()); })},
        {"$objects not an array", alter([&](plist_t a, plist_t) { set(a, "$objects", plist_new_dict()); })},
        {"root reference out of range",
         alter([&](plist_t a, plist_t) { set(dictItem(a, "$top"), "root", plist_new_uid(99999)); })},
        {"root is an integer, not a reference",
         alter([&](plist_t a, plist_t) { set(dictItem(a, "$top"), "root", plist_new_uint(1)); })},
        {"root is a plain value", alter([&](plist_t a, plist_t) { set(dictItem(a, "$top"), "root", plist_new_uid(0)); })},
        {"class missing", alter([](plist_t, plist_t r) { plist_dict_remove_item(r, "$class"); })},
        {"class points at a string",
         alter([&](plist_t a, plist_t r) { set(r, "$class", plist_new_uid(uidOf(dictItem(r, "name")))); })},
        {"class points at $null", alter([&](plist_t, plist_t r) { set(r, "$class", plist_new_uid(0)); })},
        {"array member not a reference", alter([&](plist_t a, plist_t r) {
             // The integer 1 would be a valid index, so the refusal must come from the node's type
             // and not from its value.
             plist_t list = dictItem(objectAt(a, uidOf(dictItem(r, "children"))), "NS.objects");
             plist_array_set_item(list, plist_new_uint(1), 0);
         })},
        {"array without members",
         alter([](plist_t a, plist_t r) { plist_dict_remove_item(objectAt(a, uidOf(dictItem(r, "children"))), "NS.objects"); })},
        {"array containing itself", alter([&](plist_t a, plist_t r) {
             // The array's own UID is appended to its members, giving three entries of which the
             // last leads back to the array. Following it without a check would recurse without
             // end.
             std::uint64_t uid = uidOf(dictItem(r, "children"));
             plist_array_append_item(dictItem(objectAt(a, uid), "NS.objects"), plist_new_uid(uid));
         })},
        {"owning link back to the root",
         alter([&](plist_t a, plist_t r) { set(r, "shared", plist_new_uid(uidOf(dictItem(dictItem(a, "$top"), "root")))); })},
        {"string key holding a number",
         alter([&](plist_t a, plist_t r) { set(r, "name", plist_new_uid(appendObject(a, plist_new_uint(5)))); })},
        {"32-bit key out of range", alter([&](plist_t, plist_t r) { set(r, "small", plist_new_uint(1ULL << 40)); })},
        {"object where a plain value belongs",
         alter([&](plist_t, plist_t r) { set(r, "tags", plist_new_uid(uidOf(dictItem(r, "children")))); })},
        {"inline array under a key", alter([&](plist_t, plist_t r) { set(r, "number", plist_new_array()); })},
        {"dictionary keys and members differ in count", alter([](plist_t a, plist_t r) {
             // One key is left against two members, so pairing them by position would no longer be
             // possible.
             plist_array_remove_item(dictItem(objectAt(a, uidOf(dictItem(r, "tags"))), "NS.keys"), 0);
         })},
        {"dictionary key not a string", alter([&](plist_t a, plist_t r) {
             // The key's reference is valid but leads to the real 1.5, which can't serve as a
             // dictionary key.
             plist_t keys = dictItem(objectAt(a, uidOf(dictItem(r, "tags"))), "NS.keys");
             plist_array_set_item(keys, plist_new_uid(appendObject(a, plist_new_real(1.5))), 0);
         })},
        {"reference stored in $objects",
         alter([&](plist_t a, plist_t r) { set(r, "name", plist_new_uid(appendObject(a, plist_new_uid(1)))); })},
        {"date without time",
         alter([](plist_t a, plist_t r) { plist_dict_remove_item(objectAt(a, uidOf(dictItem(r, "when"))), "NS.time"); })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = KeyedUnarchiver::unarchiveObject(c.bytes(), kAllowed);
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error().domain, "NSCocoaErrorDomain");
        // The code is the same for every kind of damage, so callers can test for it without
        // knowing which check refused the archive.
        EXPECT_EQ(result.error().code, 4864);
        EXPECT_FALSE(result.error().description.empty());
    }
}

namespace {

// Counts runs of the registered factory, not of the constructor. A spy the tests make directly
// with make_shared leaves it unchanged, so it shows what the unarchiver alone has created.
int gSpyInstances = 0;

// Encodes no fields and reads none, so an archive of it carries little beyond its class name and
// decoding depends on the class check alone.
class ArchiveSpy : public Archivable {
public:
    std::string className() const override { return "ArchiveSpy"; }
    void encodeWithCoder(KeyedArchiver&) const override {}
    void initWithCoder(KeyedUnarchiver&) override {}
};

// Registration happens as this constant is initialised, before the tests run. They assert the
// result first, since an unregistered spy would be refused for the wrong reason.
const bool kSpyRegistered = ArchivableRegistry::registerClass("ArchiveSpy", [] {
    ++gSpyInstances;
    return std::shared_ptr<Archivable>(std::make_shared<ArchiveSpy>());
});

} // namespace

TEST(KeyedArchive, InstantiatesOnlyAllowedRegisteredClasses) {
    ASSERT_TRUE(kSpyRegistered);
    KeyedArchiver archiver;
    archiver.encodeObject(std::make_shared<ArchiveSpy>(), "root");
    Data spyArchive = archiver.encodedData();

    auto refused = KeyedUnarchiver::unarchiveObject(spyArchive, kAllowed);
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.error().description.find("ArchiveSpy"), std::string::npos);
    // Expects a count of exactly zero, so no test that runs earlier in the process may unarchive a
    // spy. The refusal has to come before the factory is called, not after.
    EXPECT_EQ(gSpyInstances, 0);

    EXPECT_TRUE(KeyedUnarchiver::unarchiveObject(spyArchive, {"ArchiveSpy"}).ok());
    EXPECT_EQ(gSpyInstances, 1);

    // Allowed by the caller but never registered.
    Data unknown = alteredArchive([](plist_t a, plist_t r) {
        // The name is changed in the class dictionary that the root refers to. Both names are in
        // the allowed set below, which leaves the missing registration as the reason to refuse.
        plist_dict_set_item(objectAt(a, uidOf(dictItem(r, "$class"))), "$classname", plist_new_string("NoSuchClass"));
    });
    EXPECT_FALSE(KeyedUnarchiver::unarchiveObject(unknown, {"NoSuchClass", "ArchiveSampleNode"}).ok());
}

TEST(KeyedArchive, LimitsNestingAndExpansion) {
    // Builds a single line of nodes, each the only child of the one before. Since a node and its
    // children array both count, 100 nodes use about 200 levels, and kMaxDepth nodes need about
    // twice the limit.
    auto chain = [](int depth) {
        auto top = ArchiveSampleNode::make("0");
        auto node = top;
        for (int i = 1; i < depth; ++i) {
            auto child = ArchiveSampleNode::make(std::to_string(i));
            ArchiveSampleNode::adopt(node, child);
            node = child;
        }
        return top;
    };
    // Each level is an object and its children array.
    EXPECT_TRUE(KeyedUnarchiver::unarchiveObject(KeyedArchiver::archivedData(chain(100)), kAllowed).ok());
    auto deep = KeyedUnarchiver::unarchiveObject(KeyedArchiver::archivedData(chain(KeyedUnarchiver::kMaxDepth)), kAllowed);
    ASSERT_FALSE(deep.ok());
    EXPECT_NE(deep.error().description.find("deep"), std::string::npos);

    // Forty arrays, each holding the next one twice: 2^40 values if expanded.
    PlistPtr archive(plist_new_dict());
    // Slot 0 holds $null, slot 1 the array class, slots 2 to 41 the forty arrays and slot 42 the
    // leaf. The order of the appends fixes these indexes, and the references rely on them.
    plist_t objects = plist_new_array();
    plist_array_append_item(objects, plist_new_string("$null"));
    plist_t arrayClass = plist_new_dict();
    plist_dict_set_item(arrayClass, "$classname", plist_new_string("NSArray"));
    plist_array_append_item(objects, arrayClass);
    for (std::uint64_t i = 2; i < 42; ++i) {
        plist_t members = plist_new_array();
        // Each array refers twice to the slot after it: array 2 to slot 3, and so on until array
        // 41 names slot 42, the leaf appended after the loop.
        plist_array_append_item(members, plist_new_uid(i + 1));
        plist_array_append_item(members, plist_new_uid(i + 1));
        plist_t array = plist_new_dict();
        plist_dict_set_item(array, "NS.objects", members);
        plist_dict_set_item(array, "$class", plist_new_uid(1));
        plist_array_append_item(objects, array);
    }
    plist_array_append_item(objects, plist_new_string("leaf"));
    plist_t top = plist_new_dict();
    plist_dict_set_item(top, "root", plist_new_uid(2));
    plist_dict_set_item(archive.get(), "$archiver", plist_new_string("NSKeyedArchiver"));
    plist_dict_set_item(archive.get(), "$top", top);
    plist_dict_set_item(archive.get(), "$objects", objects);
    auto bomb = KeyedUnarchiver::unarchiveValue(PropertyList::binaryData(archive.get()));
    ASSERT_FALSE(bomb.ok());
    // Forty levels are far fewer than the chain of 100 nodes that was accepted, so the limit met
    // here is on the amount decoded, not on depth.
    EXPECT_NE(bomb.error().description.find("limit"), std::string::npos);
}

TEST(KeyedArchive, ObjectsAreReadInPlaceWithoutBeingMade) {
    ASSERT_TRUE(kSpyRegistered);
    // An earlier test may already have created spies, so the check at the end compares with this
    // starting count instead of zero.
    const int made = gSpyInstances;
    auto root = sampleGraph();
    // Only child a loses its link; b keeps the shared object. That gives one null and one real
    // reference under the same key.
    root->children.front()->shared = nullptr;
    KeyedArchiver archiver;
    archiver.encodeObject(root, "root");
    archiver.encodeObject(std::make_shared<ArchiveSpy>(), "spy");
    const Data bytes = archiver.encodedData();
    const KeyedUnarchiver::ClassSet allowed{"ArchiveSampleNode", "ArchiveSpy"};

    // The span does not own its bytes, so the archive buffer is declared first and outlives the
    // coder.
    KeyedUnarchiver coder(std::span<const std::uint8_t>(bytes), allowed);
    // Entering an object makes its keys the ones the following reads look up, and leaveObject
    // returns to the object around it. Every successful enter needs one leave, or later keys are
    // sought in the wrong object.
    EXPECT_EQ(coder.enterObject("root"), "ArchiveSampleNode");
    EXPECT_EQ(coder.decodeString("name"), "root");
    EXPECT_EQ(coder.countOfArray("children"), 2u);
    EXPECT_EQ(coder.enterObject("children", 1), "ArchiveSampleNode");
    EXPECT_EQ(coder.decodeString("name"), "b");
    EXPECT_EQ(coder.enterObject("shared"), "ArchiveSampleNode");
    EXPECT_EQ(coder.decodeString("name"), "shared");
    // The first call leaves the shared object and the second leaves b, which puts the coder back
    // at the root, where children can be found again.
    coder.leaveObject();
    coder.leaveObject();
    EXPECT_EQ(coder.enterObject("children", 0), "ArchiveSampleNode");
    EXPECT_FALSE(coder.enterObject("shared")); // null: nothing entered
    EXPECT_EQ(coder.decodeString("name"), "a");
    coder.leaveObject();
    // The array has two members, so index 2 is past its end. Like an absent key, it enters nothing
    // and fails nothing, and the number read below still comes from the root.
    EXPECT_FALSE(coder.enterObject("children", 2));
    EXPECT_FALSE(coder.enterObject("absent"));
    EXPECT_FALSE(coder.countOfArray("absent"));
    EXPECT_EQ(coder.decodeInteger("number"), -5000000000);
    coder.leaveObject();
    EXPECT_EQ(coder.enterObject("spy"), "ArchiveSpy");
    coder.leaveObject();
    EXPECT_FALSE(coder.hasFailed());
    EXPECT_EQ(gSpyInstances, made);

    // A class outside the set is not entered; a value where an array or object belongs fails.
    KeyedUnarchiver narrow(std::span<const std::uint8_t>(bytes), kAllowed);
    // A class outside the set is turned away without marking the decode as failed, so a caller can
    // skip the object and go on to the next key.
    EXPECT_FALSE(narrow.enterObject("spy"));
    EXPECT_FALSE(narrow.hasFailed());
    ASSERT_TRUE(narrow.enterObject("root"));
    EXPECT_FALSE(narrow.countOfArray("name"));
    EXPECT_TRUE(narrow.hasFailed());
    // A new coder is needed here because narrow has already failed, and its flag could no longer
    // tell whether this read failed too.
    KeyedUnarchiver value(std::span<const std::uint8_t>(bytes), kAllowed);
    ASSERT_TRUE(value.enterObject("root"));
    EXPECT_FALSE(value.enterObject("number"));
    EXPECT_TRUE(value.hasFailed());
}

// The archive is checked as it is read: damage in a part not read yet leaves the reads before it
// good, and the first read that meets it fails the decode, as does the whole decode.
TEST(KeyedArchive, DamageFailsTheReadThatMeetsIt) {
    auto root = sampleGraph();
    const Data sound = KeyedArchiver::archivedData(root);
    // The marker of the one-byte text `text` turned into one no list holds.
    auto damaged = [&](std::string_view text) {
        Data bytes = sound;
        auto list = BinaryPropertyListReader::open(sound);
        EXPECT_TRUE(list.ok());
        // The reader is opened on sound, so its body pointer gives an offset into that buffer,
        // which is then applied to the copy. Stepping back one byte reaches the marker only for
        // texts under 15 bytes, whose length fits inside the marker itself.
        for (BinaryPropertyListReader::Index i = 0; list.ok() && i < list->count(); ++i)
            if (list->textEquals(i, text)) bytes[static_cast<std::size_t>(list->object(i).body - 1 - sound.data())] = 0x70;
        // Guards the helper itself: if no stored text matched, the copy would be unchanged and the
        // cases below would test a good archive.
        EXPECT_NE(bytes, sound) << text;
        return bytes;
    };
    struct Case {
        const char* name;
        Data bytes;
        bool rootNameReads; // the damage lies beyond the root's own name
    };
    // The text b is the name of the second child, so nothing read before that child meets it. The
    // text name is stored once and serves as a key in every node, so the first lookup in the root
    // already runs into it.
    const Case cases[] = {
        {"a value read late", damaged("b"), true},
        {"a key every object holds", damaged("name"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyedUnarchiver coder(std::span<const std::uint8_t>(c.bytes), kAllowed);
        ASSERT_EQ(coder.enterObject("root"), "ArchiveSampleNode");
        const auto rootName = coder.decodeString("name");
        EXPECT_EQ(rootName == "root", c.rootNameReads);
        EXPECT_EQ(coder.hasFailed(), !c.rootNameReads);
        // Entering still works after an earlier failure: in the second case the coder has already
        // failed at the root's name, and the child is entered all the same.
        ASSERT_EQ(coder.enterObject("children", 1), "ArchiveSampleNode");
        EXPECT_FALSE(coder.decodeString("name")) << "the damaged text never reads as another";
        EXPECT_TRUE(coder.hasFailed());
        EXPECT_EQ(coder.error().code, 4864);

        // Decoding the whole graph reaches every object, so both kinds of damage must fail it,
        // including the one that the root's own name did not meet.
        auto whole = KeyedUnarchiver::unarchiveObject(c.bytes, kAllowed);
        ASSERT_FALSE(whole.ok());
        EXPECT_EQ(whole.error().code, 4864);
    }
}
