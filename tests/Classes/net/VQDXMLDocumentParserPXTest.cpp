/*
 * Runs the XML parser over fixtures and inline documents and checks the messages its delegate
 * gets, the element trees it hands over and the memory behind them. parse() feeds a document whole
 * and parseInPieces() in small chunks; both return a Recorder, whose summaries must agree for the
 * same bytes. Elements may outlive the parser, and their attributes become maps only when first
 * read, so several tests hold on to single elements, read from several threads or free trees on
 * another thread. The last tests cover failing, aborted, asynchronous and too deeply nested
 * parses.
 */
#include "Classes/net/VQDXMLDocumentParserPX.h"
#include "Classes/net/VQDAttributeNodePool.h"
#include "Classes/net/VQDDataElementBlocks.h"
#include "Classes/net/VQDPackedAttributes.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/system/MemoryWarning.h"
#include "support/TextBytes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

using testsupport::bytes;

// Reads in binary mode, as some fixtures depend on their exact line ends and bytes. A file that
// can't be opened gives empty data, which the parser reports as an error.
platform::Data parserFixture(const std::string& name) {
    std::ifstream in(std::string(VARNELLO_SOURCE_DIR) + "/tests/fixtures/xml/" + name, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return bytes(content.str());
}

// Records every message, in order, as the fetcher would see them.
class Recorder : public VQDXMLDocumentParserPXDelegate {
public:
    std::vector<std::string> events;
    std::string rootName;
    // Stays empty both when the root has no attributes and when no root was found; rootName tells
    // the two apart.
    std::optional<platform::Dictionary> rootAttributes;
    std::vector<std::shared_ptr<VQDDataElement>> topLevel;
    std::optional<platform::Error> error;
    // Lets a test act on the parser from inside a delegate call, as the abort test does.
    std::function<void(VQDXMLDocumentParserPX&)> onTopLevel;

    void XMLDocumentParserDidBeginParsing(VQDXMLDocumentParserPX&) override { events.push_back("begin"); }
    void XMLDocumentParserDidFindRootElementName(VQDXMLDocumentParserPX&, const std::string& name,
                                                 const std::optional<platform::Dictionary>& attributes) override {
        events.push_back("root");
        rootName = name;
        rootAttributes = attributes;
    }
    void XMLDocumentParserDidParseTopLevelElement(VQDXMLDocumentParserPX& parser,
                                                  const std::shared_ptr<VQDDataElement>& element) override {
        events.push_back("element");
        topLevel.push_back(element);
        // Called after the element is recorded, so an abort from the hook still leaves that
        // element in topLevel.
        if (onTopLevel) onTopLevel(parser);
    }
    void XMLDocumentParserDidFailWithError(VQDXMLDocumentParserPX&, const platform::Error& e) override {
        events.push_back("fail");
        error = e;
    }
    void XMLDocumentParserDidEndParsing(VQDXMLDocumentParserPX&) override { events.push_back("end"); }

    // Everything the parse produced, as text, for comparing two runs.
    std::string summary() const {
        // A missing attribute map is written as "-". The error's description is part of the text
        // too, so two runs agree only if they fail with the same message. The order of the events
        // is not covered.
        std::string out = rootName + (rootAttributes ? platform::Value(*rootAttributes).description() : "-") + "\n";
        for (const auto& e : topLevel) out += e->stringRepresentation();
        return out + (error ? error->description : "ok");
    }
};

// The parser is a temporary and is gone on return; the recorder keeps the elements it was given.
std::shared_ptr<Recorder> parse(const platform::Data& xml) {
    auto recorder = std::make_shared<Recorder>();
    VQDXMLDocumentParserPX::parserWithXML(xml, recorder)->parse();
    return recorder;
}

// The stream gives at most piece bytes at each call and empty data once the input is used up,
// which ends the document. For 10 bytes in pieces of 4 the chunks are 4, 4, 2 and 0 bytes long.
// next never passes the size, so the subtraction can't wrap. The lambda holds references to
// locals, which is fine because parse() finishes before this function returns.
std::shared_ptr<Recorder> parseInPieces(const platform::Data& xml, std::size_t piece) {
    auto recorder = std::make_shared<Recorder>();
    std::size_t next = 0;
    auto stream = [&]() -> platform::Data {
        const std::size_t length = std::min(piece, xml.size() - next);
        platform::Data chunk(xml.begin() + static_cast<std::ptrdiff_t>(next),
                             xml.begin() + static_cast<std::ptrdiff_t>(next + length));
        next += length;
        return chunk;
    };
    VQDXMLDocumentParserPX::parserWithXMLStream(stream, recorder)->parse();
    return recorder;
}

TEST(VQDXMLDocumentParserPXTest, HandsOverTheRootsChildrenWholeAndInOrder) {
    auto r = parse(parserFixture("session.xml"));
    EXPECT_EQ(r->events, (std::vector<std::string>{"begin", "root", "element", "element", "element", "element", "end"}));
    EXPECT_EQ(r->rootName, "session");
    ASSERT_TRUE(r->rootAttributes);
    // Namespaces are not processed: the declaration is an attribute and prefixes stay in names.
    EXPECT_EQ(*r->rootAttributes, (platform::Dictionary{{"version", "3"}, {"xmlns:ext", "urn:example:ext"}}));

    ASSERT_EQ(r->topLevel.size(), 4u);
    // With line breaks off, the text shows the whole subtree on one line, so one comparison covers
    // names, attributes, text and order.
    EXPECT_EQ(r->topLevel[0]->xmlStringRepresentationWithLineBreaks(false, "", false),
              "<settings ttl=\"3600\"><setting key=\"search.host\" value=\"search.example.test\"/>"
              "<setting key=\"tag.limit\" value=\"20\">fallback</setting></settings>");
    EXPECT_EQ(r->topLevel[2]->name(), "ext:features");
    EXPECT_EQ(r->topLevel[2]->objectInElementsAtIndex(1)->objectInElementsAtIndex(0)->body(), "500");
    EXPECT_EQ(r->topLevel[3]->name(), "empty");
    for (const auto& top : r->topLevel) EXPECT_TRUE(top->isRoot()) << "top-level elements are handed over detached";
    // Deeper elements are linked to their parents.
    auto feature = r->topLevel[2]->objectInElementsAtIndex(0);
    // The link leads to the very object that was handed over, not to a copy of it.
    EXPECT_EQ(feature->containerElement(), r->topLevel[2]);
}

TEST(VQDXMLDocumentParserPXTest, NestedChildListsKeepDocumentOrderAndLinks) {
    // Children close at several depths before their parents: each list must get exactly its own.
    auto r = parse(bytes("<r><a><b><c/><d>t</d></b><e/><f><g><h/></g></f></a><i/><j><k/><l/></j></r>"));
    ASSERT_EQ(r->topLevel.size(), 3u);
    // When </b> is read, c and d are finished and belong to b; when </a> is read, b, e and f
    // belong to a. An element with neither attributes nor content is written with a space before
    // the slash, one with attributes without it.
    EXPECT_EQ(r->topLevel[0]->xmlStringRepresentationWithLineBreaks(false, "", false),
              "<a><b><c /><d>t</d></b><e /><f><g><h /></g></f></a>");
    EXPECT_EQ(r->topLevel[2]->xmlStringRepresentationWithLineBreaks(false, "", false), "<j><k /><l /></j>");
    // A leaf has no child list at all, as an element made with the plain constructor.
    EXPECT_FALSE(r->topLevel[1]->innerElements().has_value());
    // Index 2 is f, after b and e; then g, then h.
    auto h = r->topLevel[0]->objectInElementsAtIndex(2)->objectInElementsAtIndex(0)->objectInElementsAtIndex(0);
    EXPECT_FALSE(h->innerElements().has_value());
    // Depth counts from 0 at the handed-over element: a is 0, f is 1, g is 2 and h is 3.
    EXPECT_EQ(h->depth(), 3u);
    EXPECT_EQ(h->rootElement(), r->topLevel[0]);
}

TEST(VQDXMLDocumentParserPXTest, AnElementKeptAloneOutlivesItsParseAndLaterParses) {
    // Enough elements to fill several blocks of element storage; the last one has no children.
    auto document = [](const std::string& tag) {
        std::string xml = "<r>";
        for (int i = 0; i < 600; ++i) {
            const std::string n = std::to_string(i);
            xml += "<" + tag + " n=\"" + n + "\"><leaf>" + tag + " " + n + "</leaf></" + tag + ">";
        }
        return bytes(xml + "<solo>" + tag + " alone</solo></r>");
    };
    auto text = [](const std::shared_ptr<VQDDataElement>& e) {
        return e->xmlStringRepresentationWithLineBreaks(false, "", false);
    };
    std::shared_ptr<VQDDataElement> first, second, leaf, solo;
    std::string firstText, leafText;
    {
        auto r = parse(document("a"));
        // 600 numbered elements and the solo one.
        ASSERT_EQ(r->topLevel.size(), 601u);
        first = r->topLevel.front();
        second = r->topLevel[1]; // its attributes are first read below
        // Kept without its parent, the element at index 599, which goes away with the recorder.
        leaf = r->topLevel[599]->objectInElementsAtIndex(0);
        solo = r->topLevel.back();
        firstText = text(first);
        leafText = text(leaf);
        EXPECT_EQ(leaf->containerElement(), r->topLevel[599]);
    } // the parser, the recorder and every other element are gone
    // The link to the parent does not own it: it was set inside the block and reads as null now
    // that the parent is gone.
    EXPECT_EQ(leaf->containerElement(), nullptr);

    // Later parses must not reuse the storage kept elements live in.
    for (int round = 0; round < 3; ++round) EXPECT_EQ(parse(document("b"))->topLevel.size(), 601u);
    // Had a later parse written over the old storage, these texts would show "b" instead of "a".
    EXPECT_EQ(text(first), firstText);
    EXPECT_EQ(text(leaf), leafText);
    // This is the first read of these attributes, long after the parser is gone, so what they are
    // made from must live as long as the element.
    EXPECT_EQ(second->attributes(), (platform::Dictionary{{"n", "1"}}));
    second.reset();

    // Released on another thread than the one that parsed it, with a weak reference left over
    // for a while: the one element left still holds the storage, through parses on this thread
    // and another.
    std::weak_ptr<VQDDataElement> watcher = first;
    // The pointer is moved into the lambda, which has to be mutable to reset it. join() makes sure
    // the release is over before the weak reference is checked.
    std::thread([kept = std::move(first)]() mutable { kept.reset(); }).join();
    EXPECT_TRUE(watcher.expired());
    // Only now is the last reference of either kind to the first element gone. leaf follows, and
    // from there on solo alone keeps storage of the first parse in use.
    watcher.reset();
    leaf.reset();
    std::thread([&] { EXPECT_EQ(parse(document("c"))->topLevel.size(), 601u); }).join();
    EXPECT_EQ(parse(document("d"))->topLevel.size(), 601u);
    // The text must still be that of the first document, after parses of "b", "c" and "d".
    EXPECT_EQ(text(solo), "<solo>a alone</solo>");
}

TEST(VQDXMLDocumentParserPXTest, AMemoryWarningGivesBackTheSparesButNotATreeInUse) {
    platform::TestEnvironment environment;
    // The spares are given back only once this has been called; the environment above supplies the
    // notification center the warning is posted to.
    VQDDataElementBlocks::giveBackSparesOnMemoryWarnings();
    std::string xml = "<r>";
    for (int i = 0; i < 3000; ++i) xml += "<e n=\"" + std::to_string(i) + "\"/>";
    xml += "</r>";
    // Copies the list out of the recorder, so this tree stays alive through the rest of the test.
    const auto inUse = parse(bytes(xml))->topLevel;
    ASSERT_EQ(inUse.size(), 3000u);
    // The tree of this second parse dies at the end of the statement. Its blocks become the spares
    // counted below, while those of inUse remain taken.
    EXPECT_EQ(parse(bytes(xml))->topLevel.size(), 3000u); // its blocks are kept once it is gone
    EXPECT_GT(VQDDataElementBlocks::spareBytes(), 0u);

    platform::NotificationCenter::defaultCenter().post(platform::UIApplicationDidReceiveMemoryWarningNotification);
    EXPECT_EQ(VQDDataElementBlocks::spareBytes(), 0u);
    // The last of the 3000 elements can still be read, so the warning did not touch blocks in use.
    EXPECT_EQ(inUse.back()->xmlStringRepresentationWithLineBreaks(false, "", false), "<e n=\"2999\"/>");
    // With no spares left, a parse has to get new blocks and still work.
    EXPECT_EQ(parse(bytes(xml))->topLevel.size(), 3000u);
}

TEST(VQDXMLDocumentParserPXTest, MapsMadeFromAnEarlierTreesNodesHoldOnlyTheirOwnEntries) {
    platform::TestEnvironment environment;
    VQDDataElementBlocks::giveBackSparesOnMemoryWarnings();
    // Long and short values, so that nodes of both kinds are left behind, freed on this thread
    // and another, and taken by maps of other sizes, keys and value lengths.
    auto document = [](const std::string& tag, int count) {
        std::string xml = "<r>";
        for (int i = 0; i < count; ++i)
            xml += "<e id='" + tag + std::to_string(i) + "' url='https://example.test/" + tag + "/" + std::to_string(i) +
                   "?a=1&amp;b=2'/>";
        return bytes(xml + "</r>");
    };
    // The result is not kept, so the nodes are freed on this thread right away.
    parse(document("first", 3000));
    // The parse itself runs on this thread, in the capture; only the release of the tree happens
    // on the new one.
    std::thread([tree = parse(document("other", 500))]() mutable { tree.reset(); }).join();
    EXPECT_GT(VQDAttributeNodePool::spareBytes(), 0u);

    // Four elements with two, three, one and no attributes, so reused nodes end up in maps of
    // different sizes. A key, value or entry left from the trees above would break the
    // comparisons.
    const auto r =
        parse(bytes("<r><e b='z' a='y'/><f k='" + std::string(40, 'v') + "' xmlns:p='urn:p' p:q='&amp;'/><g s=''/><h/></r>"));
    ASSERT_EQ(r->topLevel.size(), 4u);
    EXPECT_EQ(r->topLevel[0]->attributes(), (platform::Dictionary{{"a", "y"}, {"b", "z"}}));
    EXPECT_EQ(r->topLevel[1]->attributes(),
              (platform::Dictionary{{"k", std::string(40, 'v')}, {"p:q", "&"}, {"xmlns:p", "urn:p"}}));
    EXPECT_EQ(r->topLevel[2]->attributes(), (platform::Dictionary{{"s", ""}}));
    EXPECT_FALSE(r->topLevel[3]->attributes().has_value());
    // Large again, so that many nodes are in use when the warning comes.
    const auto again = parse(document("again", 3000));
    ASSERT_EQ(again->topLevel.size(), 3000u);
    EXPECT_EQ(again->topLevel[2999]->attributes(),
              (platform::Dictionary{{"id", "again2999"}, {"url", "https://example.test/again/2999?a=1&b=2"}}));

    platform::NotificationCenter::defaultCenter().post(platform::UIApplicationDidReceiveMemoryWarningNotification);
    EXPECT_EQ(VQDAttributeNodePool::spareBytes(), 0u);
    // The attributes of this element are first read after the warning, so building a map must also
    // work with an empty pool.
    EXPECT_EQ(again->topLevel[0]->attributes()->at("id"), platform::Value("again0"));
}

TEST(VQDXMLDocumentParserPXTest, ElementsLeftOpenByAFailedParseKeepTheirText) {
    auto recorder = std::make_shared<Recorder>();
    auto parser = VQDXMLDocumentParserPX::parserWithXML(bytes("<r>before <a>done</a> after<b>open</b"), recorder);
    parser->parse();
    ASSERT_TRUE(recorder->error);
    // Each piece is trimmed and then appended: "before " and " after" give "beforeafter". The
    // start of b ends the second piece, so it counts although the document breaks off later.
    EXPECT_EQ(parser->rootElement()->body(), "beforeafter");
    // b never gets a complete end tag, so it is not handed over.
    ASSERT_EQ(recorder->topLevel.size(), 1u);
    EXPECT_EQ(recorder->topLevel[0]->body(), "done");

    // Text whose piece never ended is not added, and leaves no body where there was none.
    const struct {
        const char* xml;
        std::optional<std::string> rootBody;
    } unended[] = {
        {"<r>before <a>done</a> after", "before"}, {"<r><a>done</a> after", std::nullopt}, {"<r>x<!--c--> caf\xc3\xa9 ", "x"}};
    // In the first two cases the input stops inside " after", so that text is left out: once
    // "before" remains, once there is no body. In the third the comment ends the piece "x", and
    // what follows it is dropped.
    for (const auto& c : unended) {
        auto r = std::make_shared<Recorder>();
        auto p = VQDXMLDocumentParserPX::parserWithXML(bytes(c.xml), r);
        p->parse();
        EXPECT_TRUE(r->error) << c.xml;
        EXPECT_EQ(p->rootElement()->body(), c.rootBody) << c.xml;
    }
}

TEST(VQDXMLDocumentParserPXTest, TrimsEachPieceOfTextOnItsOwn) {
    auto r = parse(parserFixture("markup.xml"));
    ASSERT_EQ(r->topLevel.size(), 4u);
    EXPECT_EQ(r->topLevel[0]->body(), "twowords");    // a comment splits the text
    EXPECT_EQ(r->topLevel[1]->body(), "kepttext");    // CDATA adds nothing
    EXPECT_FALSE(r->topLevel[2]->body().has_value()); // white space alone adds nothing
    // An element without attributes must have no map; an empty one would count as wrong.
    EXPECT_FALSE(r->topLevel[2]->attributes().has_value() && r->topLevel[2]->attributes()->empty());
    EXPECT_EQ(r->topLevel[3]->body(), "body");
    EXPECT_EQ(r->topLevel[3]->attributes()->at("note"), platform::Value("x & y \"q\" &"));
    // The leaf sits two levels down, so text of inner elements does not leak into the outer body
    // checked above.
    EXPECT_EQ(r->topLevel[3]->objectInElementsAtIndex(0)->objectInElementsAtIndex(0)->body(), "leaf");

    auto session = parse(parserFixture("session.xml"));
    // Spaces next to a reference are lost, as the reference is a piece of its own.
    EXPECT_EQ(session->topLevel[1]->body(), "Tom&Jerry<live>");
}

TEST(VQDXMLDocumentParserPXTest, AbsentAttributeMapsStayAbsent) {
    auto r = parse(bytes("<r><a/><b x=''/></r>"));
    ASSERT_EQ(r->topLevel.size(), 2u);
    EXPECT_FALSE(r->rootAttributes.has_value());
    EXPECT_FALSE(r->topLevel[0]->attributes().has_value());
    // An attribute with an empty value is still an attribute: the map exists and holds an empty
    // string.
    EXPECT_EQ(r->topLevel[1]->attributes(), (platform::Dictionary{{"x", ""}}));
}

TEST(VQDXMLDocumentParserPXTest, AttributeMapsHoldEveryAttributeWithItsQualifiedName) {
    std::string many = "<r><e";
    platform::Dictionary manyExpected;
    // The keys come as k30 down to k1, so a map that relied on sorted input would fail here.
    for (int i = 30; i > 0; --i) { // more than a handful, in falling order
        const std::string key = "k" + std::to_string(i);
        many += " " + key + "=\"v" + std::to_string(i) + "\"";
        manyExpected[key] = "v" + std::to_string(i);
    }
    many += "/></r>";
    const struct {
        std::string xml;
        platform::Dictionary expected; // of the first top-level element
    } cases[] = {
        {"<r><e z='1' a='2' m='3' b='4'/></r>", {{"a", "2"}, {"b", "4"}, {"m", "3"}, {"z", "1"}}},
        // Declarations are attributes, their values unescaped as any other; an undeclared
        // prefix stays in the name.
        {"<r><e xmlns='urn:d' xmlns:p='urn:a&amp;b' p:k='1' k='2' q:k='3' z='&amp;&lt;'/></r>",
         {{"xmlns", "urn:d"}, {"xmlns:p", "urn:a&b"}, {"p:k", "1"}, {"k", "2"}, {"q:k", "3"}, {"z", "&<"}}},
        // Two prefixes for one namespace: the same local name twice, under two names.
        {"<r xmlns:a='urn:x' xmlns:b='urn:x'><e a:k='1' b:k='2'/></r>", {{"a:k", "1"}, {"b:k", "2"}}},
        // Defaults a document type declares come with the ones written.
        {"<!DOCTYPE r [<!ATTLIST e d CDATA 'dflt' c CDATA 'no'>]><r><e c='yes'/></r>", {{"c", "yes"}, {"d", "dflt"}}},
        {many, manyExpected},
        // Long values: the longest whose storage is kept for later maps, and one larger than a block.
        {"<r><e k='" + std::string(VQDAttributeNodePool::LongestTextKept, 'v') + "' a='&amp;'/></r>",
         {{"k", std::string(VQDAttributeNodePool::LongestTextKept, 'v')}, {"a", "&"}}},
        {"<r><e k='" + std::string(VQDDataElementBlocks::BlockSize + 1, 'w') + "'/></r>",
         {{"k", std::string(VQDDataElementBlocks::BlockSize + 1, 'w')}}},
    };
    for (const auto& c : cases) {
        const auto whole = parse(bytes(c.xml));
        ASSERT_EQ(whole->topLevel.size(), 1u) << c.xml;
        EXPECT_EQ(whole->topLevel[0]->attributes(), c.expected) << c.xml;
        // One byte at a time cuts through names, references and long values, and must still give
        // the same text and the same attributes.
        EXPECT_EQ(parseInPieces(bytes(c.xml), 1)->summary(), whole->summary()) << c.xml;
    }
}

TEST(VQDXMLDocumentParserPXTest, ParsedAttributesServeEveryUseOfTheMap) {
    const auto r = parse(bytes("<r><e b='2' a='1'/><f a='1'/><g a='&lt;'/><h a='1'/></r>"));
    ASSERT_EQ(r->topLevel.size(), 4u);
    const auto& e = r->topLevel[0];
    e->setAttribute(platform::Value("3"), "c"); // joins the parsed ones
    EXPECT_EQ(e->attributes(), (platform::Dictionary{{"a", "1"}, {"b", "2"}, {"c", "3"}}));
    // Nobody has read the attributes of this element yet. Setting none must also drop the parsed
    // ones, or they would come back at the next read.
    r->topLevel[1]->setAttributes(std::nullopt);
    EXPECT_FALSE(r->topLevel[1]->attributes().has_value());
    // The value was unescaped while parsing and is escaped again on output, here without an
    // earlier read of the map.
    EXPECT_EQ(r->topLevel[2]->xmlStringRepresentationWithLineBreaks(false, "", true), "<g a=\"&lt;\"/>");

    // Archiving too is the first use of these attributes, so the archive must contain them
    // although no map was asked for before.
    const auto archive = platform::KeyedArchiver::archivedData(platform::ArchiveNode(r->topLevel[3]));
    const auto restored = platform::KeyedUnarchiver::unarchiveObject(archive, {"VQDDataElement"});
    ASSERT_TRUE(restored.ok()) << restored.error().description;
    EXPECT_EQ(std::dynamic_pointer_cast<VQDDataElement>(*restored)->attributes(), (platform::Dictionary{{"a", "1"}}));
}

// Attributes are made into maps on their first read, which may come from several threads at once,
// or after everything else of the parse is gone.
TEST(VQDXMLDocumentParserPXTest, AttributesReadFirstFromSeveralThreadsOrAfterTheParseAreWhole) {
    // Each element has a value with a reference in it, so that the unescaped text, and not the raw
    // input, is what the threads must see.
    std::string xml = "<r>";
    for (int i = 0; i < 200; ++i)
        xml += "<e id='" + std::to_string(i) + "' url='https://example.test/" + std::to_string(i) + "?a=1&amp;b=2' a='x'/>";
    auto r = parse(bytes(xml + "</r>"));
    ASSERT_EQ(r->topLevel.size(), 200u);
    auto expected = [](std::size_t i) {
        return platform::Dictionary{
            {"a", "x"}, {"id", std::to_string(i)}, {"url", "https://example.test/" + std::to_string(i) + "?a=1&b=2"}};
    };
    std::vector<std::thread> readers;
    // The threads count mismatches here and leave the check to the test's own thread after the
    // join. Being atomic, the counter loses no increments.
    std::atomic<int> wrong{0};
    for (int t = 0; t < 4; ++t)
        readers.emplace_back([&] {
            for (std::size_t i = 0; i < r->topLevel.size(); ++i)
                if (r->topLevel[i]->attributes() != expected(i)) ++wrong;
        });
    for (auto& reader : readers) reader.join();
    EXPECT_EQ(wrong.load(), 0);

    auto r2 = parse(bytes(xml + "</r>"));
    // Element 7 is kept while its attributes are still unread; both recorders go before the first
    // read.
    const std::shared_ptr<VQDDataElement> kept = r2->topLevel[7];
    r.reset();
    r2.reset();
    EXPECT_EQ(kept->attributes(), expected(7));
}

TEST(VQDXMLDocumentParserPXTest, APackedSetsLaterEqualKeyWinsInTheMapAndInPlace) {
    for (int count : {3, 40}) { // few enough to be ordered at once, and more
        // The writer gets only a pointer and no size, so the buffer must be large enough for the
        // whole set, at most 41 short entries here.
        std::vector<std::byte> room(4096);
        VQDPackedAttributes::Writer out(room.data());
        // The writer expects its calls in this order for each entry: key, its text, value, its
        // text, end.
        auto entry = [&out](const std::string& key, const std::string& value) {
            out.beginKey();
            out.append(key);
            out.beginValue();
            out.append(value);
            out.endEntry();
        };
        platform::Dictionary expected;
        // For a count of 3 the entries are k3, k2, k1 and then k2 again, so the repeated key is
        // neither first in order nor next to its twin.
        for (int i = count; i > 0; --i) {
            entry("k" + std::to_string(i), "first");
            expected["k" + std::to_string(i)] = "first";
        }
        entry("k2", "last");
        expected["k2"] = "last";
        // The two ways to read must agree: one builds a map, the other looks up the key in the
        // packed bytes. Both have to give "last" and not "first".
        EXPECT_EQ(VQDPackedAttributes::dictionary(room.data()), expected) << count;
        EXPECT_EQ(VQDPackedAttributes::value(room.data(), "k2"), "last") << count;
    }
}

TEST(VQDXMLDocumentParserPXTest, ThreadsReadingAParsedTreeAtOnceSeeOneMapPerElement) {
    std::string xml = "<r>";
    for (int i = 0; i < 2000; ++i) xml += "<e n='" + std::to_string(i) + "' m='x'/>";
    const auto r = parse(bytes(xml + "</r>"));
    ASSERT_EQ(r->topLevel.size(), 2000u);

    constexpr int kReaders = 4;
    // Sized before the threads start, and each thread appends to its own list only, so the lists
    // need no lock.
    std::vector<std::vector<const platform::Dictionary*>> seen(kReaders);
    std::vector<std::thread> readers;
    for (int t = 0; t < kReaders; ++t)
        readers.emplace_back([&, t] {
            // Stores the address of the map, not its content, so the comparison below can tell one
            // shared map from equal copies.
            for (const auto& element : r->topLevel) seen[t].push_back(&*element->attributes());
        });
    for (auto& reader : readers) reader.join();
    // Equal addresses mean that the threads racing for the first read ended up with a single map
    // per element.
    for (int t = 1; t < kReaders; ++t) EXPECT_EQ(seen[t], seen[0]);
    for (std::size_t i = 0; i < r->topLevel.size(); ++i)
        ASSERT_EQ(*seen[0][i], (platform::Dictionary{{"m", "x"}, {"n", std::to_string(i)}}));
}

TEST(VQDXMLDocumentParserPXTest, TextIsTheSameHoweverTheInputArrives) {
    // libxml2 hands long runs, line ends and non-ASCII text over in several calls; only references
    // and markup end a piece.
    auto r = parse(parserFixture("text_pieces.xml"));
    ASSERT_EQ(r->topLevel.size(), 2u);
    const std::string& body = *r->topLevel[0]->body();
    // 44 counts bytes: each of the two accented letters takes two in UTF-8.
    EXPECT_EQ(body.substr(0, 44), "First line\nsecond line with caf\xc3\xa9 and na\xc3\xafve");
    EXPECT_NE(body.find("\xc3\xa9t\xc3\xa9 \xc3\xa9t\xc3\xa9 end."), std::string::npos);
    // XML turns a carriage return with a line feed into a line feed alone, even when the pair is
    // split between two chunks.
    EXPECT_EQ(body.find("\r"), std::string::npos);
    // The literal is split because the letters b, A and c are hex digits and would be read as part
    // of the escape before them.
    EXPECT_EQ(r->topLevel[1]->body(), "a\xc3\xa9"
                                      "bAc");
    EXPECT_EQ(r->rootAttributes->at("title"), platform::Value("Caf\xc3\xa9 & Bar"));

    for (const char* name : {"session.xml", "markup.xml", "text_pieces.xml"}) {
        platform::Data xml = parserFixture(name);
        EXPECT_EQ(parseInPieces(xml, 1)->summary(), parse(xml)->summary()) << name;
    }

    // Several input chunks and several blocks of element storage, nested lists included.
    std::string page = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<page>";
    // The size ends the loop, not the counter, so the page spans more than two input chunks
    // whatever ChunkSize is.
    for (int i = 0; page.size() < 3 * VQDXMLDocumentParserPX::ChunkSize; ++i) {
        const std::string n = std::to_string(i);
        page += "<section n=\"" + n + "\"><item id=\"" + n + "&amp;x\"><title>Song " + n +
                " &amp; caf\xc3\xa9</title><image url=\"u" + n + "\"/></item><item/></section>\n";
    }
    const platform::Data xml = bytes(page + "</page>");
    const auto whole = parse(xml);
    EXPECT_FALSE(whole->error);
    // Pieces of 997 bytes cut the repeated sections at ever different places.
    for (std::size_t piece : {997, 4096}) EXPECT_EQ(parseInPieces(xml, piece)->summary(), whole->summary()) << piece;
}

TEST(VQDXMLDocumentParserPXTest, AnyEncodingLabelGivesTheSameTreeOrErrorInPieces) {
    // With a label libxml2 hands to iconv, bytes it cannot convert stop the parser without a
    // fatal error of its own: the document must still end in an error, never in a partial tree.
    for (const std::string value : {"a", "a\xcf\xcf\xcf\xcf\xcf\xcf\xcf\xcf", "caf+AOk-"})
        for (const char* label : {"UTF.8", "utf_8", "UTF8", "latin1", "x-unknown", "UTF-16", "UTF-7"}) {
            // A declaration that runs past what is sniffed must not be read differently in pieces.
            const std::string padding = std::string(label) == "UTF-7" ? std::string(600, ' ') : "";
            const std::string text = std::string("<?xml version=\"1.0\"") + padding + " encoding=\"" + label +
                                     "\"?>\n<session><server name=\"" + value + "\">x</server><item/></session>\n";
            const platform::Data xml = bytes(text);
            const auto whole = parse(xml);
            for (std::size_t piece : {1, 5, 7}) {
                const auto recorder = parseInPieces(xml, piece);
                // Only whether there is an error has to match; its message may differ between the
                // runs. Without one, the trees are compared in full.
                EXPECT_EQ(recorder->error.has_value(), whole->error.has_value()) << label << " in pieces of " << piece;
                if (!whole->error) {
                    EXPECT_EQ(recorder->summary(), whole->summary()) << label << " in pieces of " << piece;
                }
                EXPECT_EQ(recorder->events.back(), "end");
            }
            // The unusual label must not hide the bad bytes: this pair has to end in an error.
            if (value.find('\xcf') != std::string::npos && std::string(label) == "UTF.8") {
                EXPECT_TRUE(whole->error) << whole->summary();
            }
            if (!whole->error) {
                // A parse without an error must have both server and item, since one element alone
                // would be a partial tree.
                EXPECT_EQ(whole->topLevel.size(), 2u) << label;
            }
        }
}

TEST(VQDXMLDocumentParserPXTest, ReportsTheFirstFatalErrorWithItsLineThenEnds) {
    auto r = parse(bytes("<r>\n<a>one</a>\n<b>two</c>\n</r>"));
    // a was complete before the error and is handed over. b is not, as its end tag doesn't match,
    // and after "fail" only "end" may follow.
    EXPECT_EQ(r->events, (std::vector<std::string>{"begin", "root", "element", "fail", "end"}));
    ASSERT_TRUE(r->error);
    EXPECT_EQ(r->error->domain, VQDXMLDocumentParserPX::ErrorDomain);
    EXPECT_EQ(r->error->userInfo.at("NSXMLParserErrorLineNumber"), platform::Value(3));
    EXPECT_EQ(r->error->description.rfind("line 3: ", 0), 0u) << r->error->description;

    // No input at all, text without markup, a declaration alone, an element left open, and a
    // second root element.
    for (const char* broken : {"", "not xml", "<?xml version='1.0'?>", "<r><a></r>", "<r/><r/>"}) {
        auto failed = parse(bytes(broken));
        EXPECT_TRUE(failed->error) << broken;
        EXPECT_EQ(failed->events.back(), "end") << broken;
    }
}

TEST(VQDXMLDocumentParserPXTest, HostileDocumentsReadNoFilesAndExpandNoEntities) {
    auto external = parse(bytes("<!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/hostname\">]><r><a>&x;</a></r>"));
    EXPECT_TRUE(external->error);
    // If a was handed over at all, it must not hold the content of the file.
    for (const auto& e : external->topLevel) EXPECT_FALSE(e->body().has_value());

    std::string laughs = "<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\">";
    // Each entity refers ten times to the one before. a has 10 characters, b 100, and j would have
    // 10 to the power of 10, from a document of a few hundred bytes.
    for (char c = 'b'; c <= 'j'; ++c) {
        std::string refs;
        for (int i = 0; i < 10; ++i) refs += std::string("&") + char(c - 1) + ";";
        laughs += std::string("<!ENTITY ") + c + " \"" + refs + "\">";
    }
    laughs += "]><r><a>&j;</a></r>";
    auto bomb = parse(bytes(laughs));
    EXPECT_TRUE(bomb->error);
    // The error must come before a is finished, so nothing expanded reaches the delegate.
    EXPECT_TRUE(bomb->topLevel.empty());

    // An external subset is neither fetched nor read; the document itself still parses.
    auto subset = parse(bytes("<!DOCTYPE r SYSTEM \"file:///etc/hostname\"><r><a>ok</a></r>"));
    EXPECT_FALSE(subset->error);
    ASSERT_EQ(subset->topLevel.size(), 1u);
    EXPECT_EQ(subset->topLevel[0]->body(), "ok");
}

TEST(VQDXMLDocumentParserPXTest, AbortStopsWithAnErrorAndStillEnds) {
    auto recorder = std::make_shared<Recorder>();
    // Aborts from inside the first hand-over. The parser is still at work at that point and must
    // come to its end by itself.
    recorder->onTopLevel = [](VQDXMLDocumentParserPX& parser) { parser.abortParsing(); };
    VQDXMLDocumentParserPX::parserWithXML(bytes("<r><a/><b/><c/></r>"), recorder)->parse();
    // b and c follow in the input but may not be delivered after the abort.
    EXPECT_EQ(recorder->topLevel.size(), 1u);
    ASSERT_TRUE(recorder->error);
    EXPECT_EQ(recorder->error->code, VQDXMLDocumentParserPX::DelegateAbortedParseError);
    EXPECT_EQ(recorder->events.back(), "end");
}

TEST(VQDXMLDocumentParserPXTest, ParsesAsynchronouslyOnTheRunLoop) {
    platform::TestEnvironment environment;
    std::string big = "<r>";
    for (int i = 0; i < 5000; ++i) big += "<item n=\"" + std::to_string(i) + "\">text " + std::to_string(i) + "</item>";
    big += "</r>";
    platform::Data xml = bytes(big);
    // More than two chunks, so the asynchronous parse can't take in the document in a single one.
    ASSERT_GT(xml.size(), 2 * VQDXMLDocumentParserPX::ChunkSize);

    auto recorder = std::make_shared<Recorder>();
    {
        auto parser = VQDXMLDocumentParserPX::parserWithXML(xml, recorder);
        parser->parseAsynchronously();
    } // the scheduled work keeps the parser alive
    // Not even "begin" may come before the run loop turns.
    EXPECT_TRUE(recorder->events.empty());
    EXPECT_TRUE(environment.drain());
    EXPECT_EQ(recorder->events.back(), "end");
    // The synchronous parse is the yardstick: same elements, same order, no error.
    EXPECT_EQ(recorder->summary(), parse(xml)->summary());
}

} // namespace

TEST(VQDXMLDocumentParserPXTest, NestingPastTheLimitFailsWholeOrInPieces) {
    // The first two cases sit on either side of the limit. The very deep ones must end in the same
    // error, and not in an overflow of the stack.
    struct Case {
        std::size_t depth;
        bool parses;
    } cases[] = {{VQDXMLDocumentParserPX::MaxDepth, true},
                 {VQDXMLDocumentParserPX::MaxDepth + 1, false},
                 {100'000, false},
                 {1'000'000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        std::string xml;
        for (std::size_t i = 0; i < c.depth; ++i) xml += "<a>";
        xml += "x";
        for (std::size_t i = 0; i < c.depth; ++i) xml += "</a>";
        // Both ways of feeding the document must meet the limit at the same depth.
        for (const auto& r : {parse(bytes(xml)), parseInPieces(bytes(xml), 4096)}) {
            EXPECT_EQ(r->events.back(), "end");
            if (c.parses) {
                ASSERT_FALSE(r->error) << r->error->description;
                ASSERT_EQ(r->topLevel.size(), 1u);
                const VQDDataElement* deepest = r->topLevel[0].get();
                while (deepest->countOfElements() > 0) deepest = deepest->elements()[0].get();
                // The root is level 1 and the handed-over element, with depth 0, is level 2. With
                // a limit of 256 the deepest element has depth 254, and 254 + 2 is 256.
                EXPECT_EQ(deepest->depth() + 2, c.depth); // the handed-over tree starts below the root
                EXPECT_EQ(deepest->body(), "x");
                continue;
            }
            ASSERT_TRUE(r->error);
            EXPECT_EQ(r->error->code, platform::XMLParser::TooDeepError);
            // The message is compared with a fixed number, so a change of MaxDepth needs a change
            // here too.
            EXPECT_NE(r->error->description.find("deeper than 256 levels"), std::string::npos) << r->error->description;
            // The root's only child holds all the other levels and is never finished, so there is
            // nothing to hand over.
            EXPECT_TRUE(r->topLevel.empty());
        }
    }
}
