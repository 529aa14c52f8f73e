/*
 * Checks the tree that VQXMLResponseParser builds from XML, and how it treats errors and late
 * writes. parseXML writes a document whole or in pieces, calls complete() and spins until Done,
 * the delegate, is told of the end on the parser's queue; only then does it read the root and the
 * error. Expected trees are written as JSON, and the tree of a document written at once is the
 * reference for the same document in pieces.
 */
#include "VQQuillo/VQXMLResponseParser.h"
#include "platform/foundation/JSONSerialization.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/foundation/XMLParser.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>

using platform::Value;

namespace {

class Done : public VQXMLResponseParserDelegate {
public:
    void XMLResponseParserDidComplete(VQXMLResponseParser* parser) override {
        // Tries a write from inside the callback; a refusal is expected, since the document has
        // ended.
        writeFromQueue = parser->write("<late/>");
        finished = true;
    }
    void XMLResponseParserDidFailWithError(VQXMLResponseParser*, const platform::Error& error) override {
        // Stored before finished is set: the waiting thread looks at the rest only after seeing
        // that atomic flag, so the order makes this plain field visible to it.
        failure = error;
        finished = true;
    }
    std::atomic<bool> finished{false};
    // Starts as true, so that only a write refused in the completion callback can turn it false.
    std::atomic<bool> writeFromQueue{true};
    std::optional<platform::Error> failure;
};

struct Parsed {
    Value root;
    std::optional<platform::Error> error;
    bool writeFromQueue = true;
};

// Writes the document in pieces of `piece` bytes (all at once for 0) and waits for the end.
Parsed parseXML(const std::string& document, const std::string& tagName = "", std::size_t piece = 0) {
    auto done = std::make_shared<Done>();
    auto parser = VQXMLResponseParser::init();
    parser->setTagName(tagName);
    parser->setDelegate(done);
    // Ten bytes in pieces of 4 are written as 4, 4 and 2, as substr shortens the last one. The
    // minimum of 1 keeps the step above zero for an empty document, which gets no write at all,
    // only complete().
    const std::size_t step = piece ? piece : std::max<std::size_t>(document.size(), 1);
    for (std::size_t at = 0; at < document.size(); at += step) parser->write(document.substr(at, step));
    parser->complete();
    while (!done->finished) std::this_thread::yield();
    return {parser->root(), parser->error(), done->writeFromQueue};
}

Value jsonValue(const std::string& text) {
    // The result is used unchecked, so the text has to be valid JSON.
    return *platform::JSONSerialization::JSONObjectWithData(platform::Data(text.begin(), text.end()));
}

} // namespace

TEST(XMLResponseParserTest, BuildsTheTreeTheBinderReads) {
    // An empty tagName takes the document's root element. In the expected trees "__children" is
    // present even when empty, while "__text" appears only where there was text. Text around
    // children is joined: "\n  " before <b/> and "\n" after it give "\n  \n".
    struct Case {
        const char* name;
        std::string document;
        std::string tagName;
        std::string expected; // JSON
    };
    const std::vector<Case> cases = {
        {"attributes, child text and tail", "<a x=\"1\"><b>hi</b>tail</a>", "",
         R"({"__name":"a","x":"1","__children":[{"__name":"b","__children":[],"__text":"hi"}],"__text":"tail"})"},
        {"the tree starts at the tag", "<a><c/><b><d/></b></a>", "b",
         R"({"__name":"b","__children":[{"__name":"d","__children":[]}]})"},
        {"white space between children is text", "<a>\n  <b/>\n</a>", "",
         R"({"__name":"a","__children":[{"__name":"b","__children":[]}],"__text":"\n  \n"})"},
        {"a second element of the tag is ignored", "<a><b k=\"1\"/><b k=\"2\"/></a>", "b",
         R"({"__name":"b","k":"1","__children":[]})"},
        {"an attribute named __name replaces the name", "<a __name=\"z\"/>", "", R"({"__name":"z","__children":[]})"},
        {"prefixes stay, comments do not reach the tree", "<p:a xmlns:p=\"urn:x\"><!-- c --></p:a>", "",
         R"({"__name":"p:a","xmlns:p":"urn:x","__children":[]})"},
    };
    platform::TestEnvironment env;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto whole = parseXML(c.document, c.tagName);
        EXPECT_FALSE(whole.error);
        EXPECT_EQ(whole.root, jsonValue(c.expected)) << whole.root.description();
        // One byte a write gives the same tree.
        EXPECT_EQ(parseXML(c.document, c.tagName, 1).root, whole.root);
    }
}

TEST(XMLResponseParserTest, AMalformedDocumentFailsWithThePartBuiltSoFarAndLateWritesAreRefused) {
    platform::TestEnvironment env;
    // The end tag of a arrives while c is still open. By then b and c are both in the tree, hence
    // the two children expected below.
    const auto broken = parseXML("<a><b>one</b><c>two</a>");
    ASSERT_TRUE(broken.error);
    EXPECT_EQ(broken.error->domain, platform::XMLParser::ErrorDomain);
    EXPECT_EQ(broken.root["__name"].stringValue(), "a");
    EXPECT_EQ(broken.root["__children"].count(), 2u);

    const auto fine = parseXML("<a/>");
    EXPECT_FALSE(fine.writeFromQueue); // from the parser's own queue: refused, not a deadlock

    // The same refusal from the test's own thread, after the parser has finished.
    auto parser = VQXMLResponseParser::init();
    auto done = std::make_shared<Done>();
    parser->setDelegate(done);
    parser->write("<a/>");
    parser->complete();
    while (!done->finished) std::this_thread::yield();
    EXPECT_FALSE(parser->write("<more/>"));
}

TEST(XMLResponseParserTest, RandomDocumentsInRandomPiecesGiveTheSameTreeAsAtOnce) {
    platform::TestEnvironment env;
    // A fixed seed makes each run build the same documents and pieces.
    std::mt19937 random(51);
    const auto document = [&] {
        std::string text;
        // A std::function, because the lambda calls itself. Elements at depth 4 get no children,
        // so nesting stops at five levels.
        std::function<void(int)> element = [&](int depth) {
            const std::string name = std::string(1, static_cast<char>('a' + random() % 5));
            text += "<" + name;
            // The entities here and in the text below let a cut fall inside "&amp;" or "&lt;".
            if (random() % 2) text += " k=\"" + std::to_string(random() % 100) + "&amp;\"";
            text += ">";
            const int children = depth < 4 ? static_cast<int>(random() % 4) : 0;
            for (int i = 0; i < children; ++i) {
                if (random() % 2) text += "t" + std::to_string(random() % 1000) + " &lt; ";
                element(depth + 1);
            }
            text += "</" + name + ">";
        };
        // The root's end tag comes last, so the first half of a text always lacks it: "<a></a>"
        // cut at 3 bytes leaves "<a>".
        element(0);
        return text;
    };
    for (int round = 0; round < 40; ++round) {
        const auto text = document();
        const auto whole = parseXML(text);
        ASSERT_FALSE(whole.error) << text;
        // Gives 1 to 64 and never 0, which parseXML would take as all at once.
        const std::size_t piece = 1 + random() % 64;
        EXPECT_EQ(parseXML(text, "", piece).root, whole.root) << text << " in pieces of " << piece;
        // Cut short: an error, never a hang or a crash.
        EXPECT_TRUE(parseXML(text.substr(0, text.size() / 2)).error) << text;
    }
}
