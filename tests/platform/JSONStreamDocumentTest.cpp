/*
 * Feeds JSON to an incremental parser in pieces and compares the finished tree with the one
 * JSONSerialization builds from the whole text. The calls run in a fixed order: parse for each
 * piece, finish once, then root.
 */
#include "platform/foundation/JSONStreamDocument.h"
#include "platform/foundation/JSONSerialization.h"

#include <gtest/gtest.h>

#include <string>

using platform::JSONStreamDocument;

namespace {

// Stops at the first error parse reports. Otherwise finish decides, since only the end of input
// shows that a text such as {"a":[1,2 was cut short.
std::optional<platform::Error> feed(JSONStreamDocument& document, const std::string& text, std::size_t piece) {
    for (std::size_t at = 0; at < text.size(); at += piece) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data() + at);
        if (auto error = document.parse(bytes, std::min(piece, text.size() - at))) return error;
    }
    return document.finish();
}

} // namespace

TEST(JSONStreamDocument, PiecesOfAnySizeBuildTheSameTreeAsOneRead) {
    const std::string text =
        R"({"Format":"QuilloServer","Status":"OK","AllResults":[{"SpokenResponse":"é ok","N":12,"R":1.5}],"E":null})";
    const auto whole = platform::JSONSerialization::JSONObjectWithData(platform::Data(text.begin(), text.end()));
    ASSERT_TRUE(whole);
    // Pieces of one byte split the two-byte é, the numbers and null, so the parser must carry
    // partial tokens from call to call.
    for (std::size_t piece : {1u, 2u, 7u, 1024u}) {
        SCOPED_TRACE(piece);
        JSONStreamDocument document;
        EXPECT_FALSE(feed(document, text, piece));
        ASSERT_TRUE(document.root());
        EXPECT_EQ(*document.root(), *whole);
    }
}

TEST(JSONStreamDocument, BrokenTextsFailAndTheFailureSticks) {
    const std::pair<const char*, const char*> cases[] = {
        {"truncated", R"({"a":[1,2)"},
        {"a bare value", "12"},
        {"garbage after the value", R"({"a":1} x)"},
        {"not JSON", "<?xml version=\"1.0\"?>"},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        JSONStreamDocument document;
        auto error = feed(document, text, 3);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code, platform::JSONSerialization::ReadCorruptError);
        // These two bytes are a valid document by themselves, so an error here can only come from
        // the earlier failure.
        const std::uint8_t more[] = {'{', '}'};
        EXPECT_TRUE(document.parse(more, sizeof more));
    }
    // Nesting beyond the cap is refused, not followed down the stack.
    JSONStreamDocument deep;
    EXPECT_TRUE(feed(deep, std::string(platform::JSONSerialization::MaxDepth + 1, '['), 64));
}
