#include "platform/foundation/XMLParser.h"
#include "support/TextBytes.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using platform::XMLParser;
using platform::XMLParserDelegate;

namespace {

using testsupport::bytes;

// Writes every event as one line; adjacent text pieces are joined so that the trace does not
// depend on how libxml2 splits character data.
class Recorder : public XMLParserDelegate {
public:
    std::vector<std::string> events;
    std::optional<platform::Error> error;
    int errorCount = 0;
    std::function<void(XMLParser&, const std::string&)> onStart;
    std::function<void(XMLParser&, const std::string&)> onEnd;

    void parserDidStartDocument(XMLParser&) override { events.push_back("begin"); }
    void parserDidEndDocument(XMLParser&) override { events.push_back("end"); }
    void parserDidStartElement(XMLParser& parser, const std::string& name, const std::optional<std::string>& uri,
                               const std::optional<std::string>& qName, const platform::XMLAttributes& attributes) override {
        std::string line = "<" + name;
        if (uri) line += " {" + *uri + "}";
        if (qName) line += " q=" + *qName;
        // The views, read before any map is made, say what the map says.
        std::map<std::string, std::string, std::less<>> viewed;
        for (const platform::XMLAttribute& attribute : attributes) viewed[std::string(attribute.name)] = attribute.value;
        std::string fromViews, fromMap;
        for (const auto& [key, value] : viewed) fromViews += " " + key + "=" + value;
        for (const auto& [key, value] : attributes.dictionary()) fromMap += " " + key + "=" + value.string();
        EXPECT_EQ(fromViews, fromMap) << line;
        for (const auto& [key, value] : viewed) EXPECT_EQ(attributes.find(key), value) << line << " " << key;
        events.push_back(line + fromMap);
        if (onStart) onStart(parser, name);
    }
    void parserDidEndElement(XMLParser& parser, const std::string& name, const std::optional<std::string>&,
                             const std::optional<std::string>& qName) override {
        events.push_back("/" + name + (qName ? " q=" + *qName : ""));
        if (onEnd) onEnd(parser, name);
    }
    void parserFoundCharacters(XMLParser&, std::string_view text) override {
        if (!events.empty() && events.back().starts_with("text:"))
            events.back() += text;
        else
            events.push_back("text:" + std::string(text));
    }
    void parserParseErrorOccurred(XMLParser&, const platform::Error& e) override {
        error = e;
        ++errorCount;
    }
};

} // namespace

TEST(XMLParserTest, ReportsElementsAttributesAndTextWithEntitiesReplaced) {
    XMLParser parser(bytes("<?xml version=\"1.0\"?>\n<a x=\"1 &amp; 2\" y='&lt;&#38;&gt;' z=\"&#x26;&#65;&amp;amp;\">t &amp; "
                           "u<b/><![CDATA[<c>]]></a>"));
    auto recorder = std::make_shared<Recorder>();
    parser.setDelegate(recorder);
    ASSERT_TRUE(parser.parse());
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"begin", "<a x=1 & 2 y=<&> z=&A&amp;", "text:t & u", "<b", "/b",
                                                          "text:<c>", "/a", "end"}));
    EXPECT_FALSE(parser.parserError());
}

TEST(XMLParserTest, NamespacesAreNamesAsWrittenUnlessProcessed) {
    const char* xml = "<p:a xmlns:p=\"urn:x\" p:k=\"v\"><p:b/></p:a>";
    XMLParser plain(bytes(xml));
    auto flat = std::make_shared<Recorder>();
    plain.setDelegate(flat);
    ASSERT_TRUE(plain.parse());
    EXPECT_EQ(flat->events[1], "<p:a p:k=v xmlns:p=urn:x");
    EXPECT_EQ(flat->events[3], "/p:b");

    XMLParser processing(bytes(xml));
    processing.setShouldProcessNamespaces(true);
    auto spaced = std::make_shared<Recorder>();
    processing.setDelegate(spaced);
    ASSERT_TRUE(processing.parse());
    EXPECT_EQ(spaced->events[1], "<a {urn:x} q=p:a p:k=v");
    EXPECT_EQ(spaced->events[3], "/b q=p:b");
}

// Each element's map holds its own attributes only, however many and long the last one's were.
TEST(XMLParserTest, EachElementGetsOnlyItsOwnAttributes) {
    const std::string longValue(100, 'v');
    XMLParser parser(bytes("<r><a k=\"" + longValue +
                           "\" z=\"1\"/><b k=\"s\"/><c/><d xmlns=\"u\" xmlns:q=\"w\" q:k=\"x &amp; y\"/>"
                           "<e m=\"" +
                           longValue + "\" a=\"2\" b=\"3\"/><f z=\"\"/></r>"));
    auto recorder = std::make_shared<Recorder>();
    parser.setDelegate(recorder);
    ASSERT_TRUE(parser.parse());
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"begin", "<r", "<a k=" + longValue + " z=1", "/a", "<b k=s", "/b", "<c",
                                                          "/c", "<d q:k=x & y xmlns=u xmlns:q=w", "/d",
                                                          "<e a=2 b=3 m=" + longValue, "/e", "<f z=", "/f", "/r", "end"}));
}

// Elements that repeat an earlier element's attribute names, in its order or another, with fewer
// or more of them, or after many other kinds of names, each get their own values only, whether
// longer or shorter than the last ones, or empty.
TEST(XMLParserTest, RepeatedAttributeNamesCarryEachElementsOwnValues) {
    std::string xml = "<r>";
    std::vector<std::string> expected{"begin", "<r"};
    for (int i = 0; i < 40; ++i) {
        const std::string n = std::to_string(i);
        const std::string shrinking = std::string(40 - i, 'w') + n;
        xml += "<t id=\"" + n + "\" u=\"a&amp;" + n + "\"/><t u=\"" + n + "\" id=\"x\"/><t id=\"" + n + "\"/>";
        xml += "<k" + n + " v" + n + "=\"" + n + "\"/><s w=\"" + shrinking + "\"/>";
        expected.insert(expected.end(), {"<t id=" + n + " u=a&" + n, "/t", "<t id=x u=" + n, "/t", "<t id=" + n, "/t",
                                         "<k" + n + " v" + n + "=" + n, "/k" + n, "<s w=" + shrinking, "/s"});
    }
    xml += "<t id=\"\" u=\"&amp;\"/><t/></r>";
    expected.insert(expected.end(), {"<t id= u=&", "/t", "<t", "/t", "/r", "end"});
    XMLParser parser(bytes(xml));
    auto recorder = std::make_shared<Recorder>();
    parser.setDelegate(recorder);
    ASSERT_TRUE(parser.parse());
    EXPECT_EQ(recorder->events, expected);
}

// A name with a prefix declared further up and the same name without one are two attributes:
// elements alternating between them, or carrying both, each get their own names and values.
TEST(XMLParserTest, AttributeNamesWithAndWithoutAPrefixAreKeptApart) {
    XMLParser parser(bytes("<r xmlns:p=\"urn:p\" xmlns:q=\"urn:q\"><a p:k=\"1\"/><a k=\"2\"/><a q:k=\"3\"/><a p:k=\"4\"/>"
                           "<a k=\"5\" p:k=\"6\"/><a p:k=\"7\" k=\"8\"/><a k=\"9\"/></r>"));
    auto recorder = std::make_shared<Recorder>();
    parser.setDelegate(recorder);
    ASSERT_TRUE(parser.parse());
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"begin", "<r xmlns:p=urn:p xmlns:q=urn:q", "<a p:k=1", "/a", "<a k=2",
                                                          "/a", "<a q:k=3", "/a", "<a p:k=4", "/a", "<a k=5 p:k=6", "/a",
                                                          "<a k=8 p:k=7", "/a", "<a k=9", "/a", "/r", "end"}));
}

// A delegate that takes the parser over for its own element and gives it back at its end tag.
TEST(XMLParserTest, DelegateReplacedMidDocumentGetsTheFollowingEvents) {
    XMLParser parser(bytes("<r><sub><x/>in</sub><y/></r>"));
    auto outer = std::make_shared<Recorder>();
    auto inner = std::make_shared<Recorder>();
    outer->onStart = [&](XMLParser& p, const std::string& name) {
        if (name == "sub") p.setDelegate(inner);
    };
    inner->onEnd = [&](XMLParser& p, const std::string& name) {
        if (name == "sub") p.setDelegate(outer);
    };
    parser.setDelegate(outer);
    ASSERT_TRUE(parser.parse());
    EXPECT_EQ(outer->events, (std::vector<std::string>{"begin", "<r", "<sub", "<y", "/y", "/r", "end"}));
    EXPECT_EQ(inner->events, (std::vector<std::string>{"<x", "/x", "text:in", "/sub"}));
}

TEST(XMLParserTest, DelegateReleasedDuringItsCallbackSurvivesTheCallAndEventsThenGoNowhere) {
    XMLParser parser(bytes("<r><a/><b/></r>"));
    auto recorder = std::make_shared<Recorder>();
    std::weak_ptr<Recorder> watch = recorder;
    recorder->onStart = [&](XMLParser&, const std::string& name) {
        if (name == "a") recorder.reset(); // the last owner goes away inside the callback
    };
    parser.setDelegate(recorder);
    ASSERT_TRUE(parser.parse());
    EXPECT_TRUE(watch.expired());
}

// Once its owners let a delegate go, whether the one being called or the one to be given the
// parser next, the events that would have gone to it reach no one.
TEST(XMLParserTest, DelegateItsOwnersLetGoHearsNothingMore) {
    for (bool letGoOfCaller : {true, false}) {
        SCOPED_TRACE(letGoOfCaller);
        XMLParser parser(bytes("<r><sub><a/></sub>text<b/></r>"));
        auto outer = std::make_shared<Recorder>();
        auto inner = std::make_shared<Recorder>();
        std::weak_ptr<Recorder> watchOuter = outer, watchInner = inner;
        std::vector<std::string> outerEvents;
        outer->onStart = [&](XMLParser& p, const std::string& name) {
            if (name == "sub") p.setDelegate(inner);
            outerEvents = outer->events;
        };
        outer->onEnd = [&](XMLParser&, const std::string&) { outerEvents = outer->events; };
        inner->onStart = [&](XMLParser&, const std::string& name) {
            if (name != "a") return;
            if (letGoOfCaller)
                inner.reset();
            else
                outer.reset();
        };
        inner->onEnd = [&](XMLParser& p, const std::string& name) {
            if (name == "sub") p.setDelegate(outer);
        };
        parser.setDelegate(outer);
        ASSERT_TRUE(parser.parse());
        // Either way nothing gave the parser back to a live outer delegate after <a>.
        EXPECT_EQ(outerEvents, (std::vector<std::string>{"begin", "<r", "<sub"}));
        EXPECT_TRUE(letGoOfCaller ? watchInner.expired() : watchOuter.expired());
        if (!letGoOfCaller) {
            EXPECT_EQ(inner->events, (std::vector<std::string>{"<a", "/a", "/sub"}));
        }
    }
}

TEST(XMLParserTest, AbortStopsAtOnceAndFailsWithTheAbortCode) {
    XMLParser parser(bytes("<r>\n<a/>\n  <stop/><later/></r>"));
    auto recorder = std::make_shared<Recorder>();
    recorder->onStart = [](XMLParser& p, const std::string& name) {
        if (name == "stop") p.abortParsing();
    };
    parser.setDelegate(recorder);
    EXPECT_FALSE(parser.parse());
    ASSERT_TRUE(parser.parserError());
    EXPECT_EQ(parser.parserError()->domain, XMLParser::ErrorDomain);
    EXPECT_EQ(parser.parserError()->code, XMLParser::DelegateAbortedParseError);
    EXPECT_EQ(parser.lineNumber(), 3);
    EXPECT_EQ(recorder->events.back(), "<stop");
    EXPECT_EQ(recorder->errorCount, 1);
}

TEST(XMLParserTest, MalformedInputFailsOnceWithLineAndColumn) {
    struct Case {
        const char* xml;
        long line;
    } cases[] = {
        {"<r>\n<a>\n</b></r>", 3},
        {"<r>\n<a x=\"1\" x=\"2\"/></r>", 2},
        {"<r>&undeclared;</r>", 1},
        {"<r><a></r>", 1},
        {"<r>", 1},
        {"", 1},
        {"plain text", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        XMLParser parser(bytes(c.xml));
        auto recorder = std::make_shared<Recorder>();
        parser.setDelegate(recorder);
        EXPECT_FALSE(parser.parse());
        ASSERT_TRUE(parser.parserError());
        EXPECT_EQ(recorder->errorCount, 1);
        EXPECT_TRUE(recorder->events.empty() || recorder->events.back() != "end");
        EXPECT_EQ(parser.parserError()->userInfo.at(XMLParser::ErrorLineNumberKey).integerValue(), c.line);
        EXPECT_TRUE(parser.parserError()->userInfo.contains(XMLParser::ErrorColumnNumberKey));
        EXPECT_EQ(parser.lineNumber(), c.line);
    }
}

TEST(XMLParserTest, DeclaredEntitiesAreNeverExpandedAndNothingExternalIsRead) {
    const char* documents[] = {
        // exponential expansion
        ("<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
         "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]><r>&c;</r>"),
        // a file and a network address
        "<!DOCTYPE r [<!ENTITY f SYSTEM \"file:///etc/hostname\">]><r>&f;</r>",
        "<!DOCTYPE r SYSTEM \"http://127.0.0.1:9/x.dtd\"><r a=\"&f;\">x</r>",
    };
    for (const char* xml : documents) {
        SCOPED_TRACE(xml);
        XMLParser parser(bytes(xml));
        auto recorder = std::make_shared<Recorder>();
        parser.setDelegate(recorder);
        (void)parser.parse();
        for (const std::string& event : recorder->events) {
            EXPECT_EQ(event.find("aaaa"), std::string::npos);
            EXPECT_LT(event.size(), 40u);
        }
    }
}

TEST(XMLParserTest, EventsDoNotDependOnHowTheInputIsCut) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root a=\"\xC3\xA9&amp;\">\n"
                      "  <child n=\"1\">caf\xC3\xA9 &lt; &#x263A; text</child><!-- c --><e/>\n</root>\n";
    auto trace = [&](std::size_t chunk) {
        XMLParser parser(bytes(xml));
        parser.setChunkSize(chunk);
        auto recorder = std::make_shared<Recorder>();
        parser.setDelegate(recorder);
        EXPECT_TRUE(parser.parse());
        return recorder->events;
    };
    auto whole = trace(1 << 16);
    for (std::size_t chunk : {1, 2, 3, 5, 7, 64}) EXPECT_EQ(trace(chunk), whole) << chunk;

    std::size_t next = 0;
    XMLParser streamed([&]() -> platform::Data {
        std::size_t length = std::min<std::size_t>(next % 4 + 1, xml.size() - next);
        platform::Data piece(xml.begin() + long(next), xml.begin() + long(next + length));
        next += length;
        return piece;
    });
    auto recorder = std::make_shared<Recorder>();
    streamed.setDelegate(recorder);
    EXPECT_TRUE(streamed.parse());
    EXPECT_EQ(recorder->events, whole);
}

// A reader marks where its elements lie by the offsets of their events: a start comes at the close
// of its tag, an end just past its tag, wherever the input was cut.
TEST(XMLParserTest, EventOffsetsAreWhereTheTagsCloseInEveryCut) {
    const std::string xml = "<?xml version=\"1.0\"?>\n<root>\n <card a=\"x > y\">t\xC3\xA9xt</card><card/>\n</root>\n";
    for (std::size_t chunk : {1, 3, 7, 1 << 16}) {
        XMLParser parser(bytes(xml));
        parser.setChunkSize(chunk);
        auto recorder = std::make_shared<Recorder>();
        std::vector<std::string> tags;
        auto tagBefore = [&](XMLParser& p) {
            const std::size_t end = p.byteOffset();
            const std::size_t begin = xml.rfind('<', end - 1);
            tags.push_back(xml.substr(begin, end - begin));
        };
        recorder->onStart = [&](XMLParser& p, const std::string&) { tagBefore(p); };
        recorder->onEnd = [&](XMLParser& p, const std::string&) { tagBefore(p); };
        parser.setDelegate(recorder);
        ASSERT_TRUE(parser.parse());
        ASSERT_NE(parser.inputData(), nullptr);
        EXPECT_EQ(tags, (std::vector<std::string>{"<root", "<card a=\"x > y\"", "</card>", "<card", "<card/>", "</root>"}))
            << chunk;
    }
}

// A skipped element's content makes no event, however deep and whatever it holds, and its own end
// comes where a read element's would; the parser then reports as before.
TEST(XMLParserTest, ASkippedElementIsReadPastToItsOwnEnd) {
    const std::string xml = "<r><card n=\"1\">t<card><x a=\"b\"/>u</card><y/></card><card n=\"2\"><z/></card><w/></r>";
    for (std::size_t chunk : {1, 5, 1 << 16}) {
        XMLParser parser(bytes(xml));
        parser.setChunkSize(chunk);
        auto recorder = std::make_shared<Recorder>();
        std::vector<std::size_t> cardEnds;
        recorder->onStart = [](XMLParser& p, const std::string& name) {
            if (name == "card") p.skipCurrentElement();
        };
        recorder->onEnd = [&](XMLParser& p, const std::string& name) {
            if (name == "card") cardEnds.push_back(p.byteOffset());
        };
        parser.setDelegate(recorder);
        ASSERT_TRUE(parser.parse());
        EXPECT_EQ(recorder->events,
                  (std::vector<std::string>{"begin", "<r", "<card n=1", "/card", "<card n=2", "/card", "<w", "/w", "/r", "end"}))
            << chunk;
        const std::size_t firstEnd = xml.find("</card><card n=") + 7;
        EXPECT_EQ(cardEnds, (std::vector<std::size_t>{firstEnd, xml.find("<w/>")})) << chunk;
    }
}

// libxml2 halts without an error event when bytes do not convert from the declared encoding; the
// parse must fail however the input is cut, never end as a document of the events before it.
TEST(XMLParserTest, BytesThatDoNotMatchTheEncodingFailInEveryCut) {
    const std::string documents[] = {
        "<?xml version=\"1.0\" encoding=\"UTF-7\"?>\n<r a=\"1\">\n<t n\xFC=\"x\"/></r>",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r a=\"1\">\n<t n\xFC=\"x\"/></r>",
        // whole, libxml2 converted up to the bad bytes and ended the root as if nothing followed
        "<?xml version=\"1.0\" encoding=\"UTF-7\"?>\n<r a=\"1\">\n<t/></r>\n" + std::string(40, '\0'),
    };
    for (const std::string& xml : documents) {
        for (std::size_t chunk : {1 << 16, 1, 3, 7}) {
            SCOPED_TRACE(xml.substr(30, 5) + " in pieces of " + std::to_string(chunk));
            XMLParser parser(bytes(xml));
            parser.setChunkSize(chunk);
            auto recorder = std::make_shared<Recorder>();
            parser.setDelegate(recorder);
            EXPECT_FALSE(parser.parse());
            EXPECT_EQ(recorder->errorCount, 1);
            EXPECT_TRUE(recorder->events.empty() || recorder->events.back() != "end");
        }
    }
}

// libxml2 hands names iconv does not know to ICU, whose converters drop a character cut at the end
// of a piece; a document must read the same whole and in pieces, whichever converter reads it.
TEST(XMLParserTest, EveryConverterReadsTheSameInEveryCut) {
    const std::string euros = [] {
        std::string text;
        for (int i = 0; i < 100; ++i) text += "\xE2\x82\xAC\xC3\xA9";
        return text;
    }();
    const std::string body = "<a b=\"\xC3\xA9\">" + euros + "<c/>x</a>";
    auto declared = [](const std::string& encoding) { return "<?xml version=\"1.0\" encoding=\"" + encoding + "\"?>"; };
    const std::string utf16 = [&] {
        std::string text = "\xFF\xFE";
        for (char c : declared("UTF8-") + "<a/>") text += {c, '\0'};
        return text;
    }();
    struct Case {
        std::string xml;
        bool parses;
    } cases[] = {
        {declared("UTF8-") + body, true}, // ICU
        {declared("utf_8") + "\n" + body, true},
        {"\xEF\xBB\xBF" + declared("UTF8-") + body, true},
        {declared("UTF-8") + body, true},      // libxml2's own
        {declared("ISO-IR-193") + body, true}, // iconv
        {declared("UTF8-") + "<a>\xC3\xA9\xC3</a>", false},
        {declared("UTF8-") + "<a>" + euros + "\xFF</a>", false},
        {utf16, false}, // ICU named after an encoding sniffed from the first bytes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.xml.substr(0, 60)));
        auto run = [&](XMLParser& parser) {
            auto recorder = std::make_shared<Recorder>();
            parser.setDelegate(recorder);
            EXPECT_EQ(parser.parse(), c.parses);
            EXPECT_EQ(recorder->errorCount, c.parses ? 0 : 1);
            return recorder->events;
        };
        XMLParser whole(bytes(c.xml));
        const auto events = run(whole);
        for (std::size_t chunk : {1, 2, 3, 5, 7, 64}) {
            SCOPED_TRACE(chunk);
            XMLParser data(bytes(c.xml));
            data.setChunkSize(chunk);
            XMLParser streamed([&, next = std::size_t(0)]() mutable -> platform::Data {
                std::size_t length = std::min(chunk, c.xml.size() - next);
                platform::Data piece(c.xml.begin() + long(next), c.xml.begin() + long(next + length));
                next += length;
                return piece;
            });
            for (XMLParser* parser : {&data, &streamed})
                if (auto cut = run(*parser); c.parses) {
                    EXPECT_EQ(cut, events);
                }
        }
    }
}

// Readers follow the nesting as they go; a document nested past the limit fails at the limit,
// with no event past it, however deep it goes on.
TEST(XMLParserTest, NestingPastTheLimitFailsAtTheLimit) {
    struct Case {
        std::size_t depth;
        bool parses;
    } cases[] = {{XMLParser::MaxDepth, true}, {XMLParser::MaxDepth + 1, false}, {100'000, false}, {1'000'000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        std::string xml;
        for (std::size_t i = 0; i < c.depth; ++i) xml += "<a>";
        for (std::size_t i = 0; i < c.depth; ++i) xml += "</a>";
        XMLParser parser(bytes(xml));
        auto recorder = std::make_shared<Recorder>();
        parser.setDelegate(recorder);
        std::size_t deepest = 0, open = 0;
        recorder->onStart = [&](XMLParser&, const std::string&) { deepest = std::max(deepest, ++open); };
        recorder->onEnd = [&](XMLParser&, const std::string&) { --open; };
        EXPECT_EQ(parser.parse(), c.parses);
        EXPECT_EQ(deepest, std::min(c.depth, XMLParser::MaxDepth));
        if (c.parses) continue;
        EXPECT_EQ(recorder->errorCount, 1);
        ASSERT_TRUE(parser.parserError());
        EXPECT_EQ(parser.parserError()->code, XMLParser::TooDeepError);
        EXPECT_NE(parser.parserError()->description.find("deeper than 256 levels"), std::string::npos)
            << parser.parserError()->description;
        // At the end of the first start tag past the limit.
        EXPECT_EQ(parser.parserError()->userInfo.at(XMLParser::ErrorColumnNumberKey).integerValue(),
                  static_cast<long>(3 * (XMLParser::MaxDepth + 1)));
    }
}
