#include "Classes/Model/VQDPeravoServerMessage.h"
#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/VQDItemPresentation.h"
#include "Classes/Model/VQDPeravoServerInlineMessage.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "support/TextBytes.h"

#include <gtest/gtest.h>

namespace {
using testsupport::bytes;
constexpr std::uint64_t kNotSet = 9223372036854775807ULL;
} // namespace

TEST(VQDPeravoServerMessageTest, TypeAndPersistenceTables) {
    struct Case {
        std::optional<std::string> text;
        std::uint64_t type;
    } types[] = {{"error", 1},  {"error_retry", 2},     {"message_dialog", 4},  {"action_dialog", 5},    {"inline", 6},
                 {"update", 7}, {"settings", 9},        {"setting_update", 10}, {"fb_auth_failure", 11}, {"Error", kNotSet},
                 {"", kNotSet}, {std::nullopt, kNotSet}};
    for (const Case& c : types) EXPECT_EQ(VQDPeravoServerMessage::typeForTypeStr(c.text), c.type);
    EXPECT_EQ(VQDPeravoServerMessage::persistenceForPersistenceStr("once"), 1u);
    EXPECT_EQ(VQDPeravoServerMessage::persistenceForPersistenceStr("always"), 2u);
    EXPECT_EQ(VQDPeravoServerMessage::persistenceForPersistenceStr("exit"), 3u);
    EXPECT_EQ(VQDPeravoServerMessage::persistenceForPersistenceStr("Once"), 0u);
    EXPECT_EQ(VQDPeravoServerMessage::persistenceForPersistenceStr(std::nullopt), 0u);
}

TEST(VQDPeravoServerMessageTest, MessagesFromDocuments) {
    auto rootMessage = VQDPeravoServerMessage::messageFromData(
        bytes("<corvane message_type='error_retry' message_text='T' message_id=' 17x' message_external='yes'>"
              "<tracks/></corvane>"));
    ASSERT_TRUE(rootMessage);
    EXPECT_EQ(rootMessage->type(), 2u);
    EXPECT_EQ(rootMessage->text(), "T");
    EXPECT_EQ(rootMessage->persistence(), 0u);
    EXPECT_EQ(rootMessage->mid(), 17);
    EXPECT_TRUE(rootMessage->isUrlExternal());

    auto element = VQDPeravoServerMessage::messageFromData(
        bytes("<corvane><messages><message type='message_dialog' persistence='once' id='42' title='H'/></messages>"
              "<tracks/></corvane>"));
    ASSERT_TRUE(element);
    EXPECT_EQ(element->type(), 4u);
    EXPECT_EQ(element->persistence(), 1u);
    EXPECT_EQ(element->mid(), 42);
    EXPECT_EQ(element->title(), "H");

    auto inlined = VQDPeravoServerMessage::messageFromData(
        bytes("<corvane message_type='inline' message_inline_title_top='Top' message_inline_buttons_bottom='ListenAgain'"
              " message_inline_url_browser_top='external'/>"));
    ASSERT_TRUE(inlined);
    EXPECT_EQ(inlined->type(), 6u);
    ASSERT_TRUE(inlined->inlineTop() && inlined->inlineBottom());
    EXPECT_EQ(inlined->inlineTop()->title(), "Top");
    EXPECT_EQ(inlined->inlineTop()->actionUrlType(), VQDPeravoServerInlineMessage::External);
    EXPECT_EQ(inlined->inlineBottom()->buttonFormat(), VQDPeravoServerInlineMessage::ListenAgain);
    auto inlineElement = VQDPeravoServerMessage::messageFromData(bytes("<corvane><message type='inline'/></corvane>"));
    ASSERT_TRUE(inlineElement);
    EXPECT_FALSE(inlineElement->inlineTop());

    const char* none[] = {
        "<corvane><tracks/></corvane>",                                         // no message
        "<corvane><message type='Error'/></corvane>",                           // wrong case
        "<corvane><message type='error'/><message type='nonsense'/></corvane>", // a later invalid one wins
        "<corvane><tracks/><message type='error'/></corvane>",                  // after the lists: never read
        "<other message_type='error'/>",                                        // no legacy root
        "<message type='error'/>",
        "",
        "not xml",
    };
    for (const char* xml : none) EXPECT_FALSE(VQDPeravoServerMessage::messageFromData(bytes(xml))) << xml;
}

TEST(VQDPeravoServerMessageTest, OlderInlineArchiveOfAList) {
    // The older format kept the inline texts in the list's own archive.
    platform::KeyedArchiver archiver;
    archiver.encodeString(std::string("Bottom"), "messageTitleBottom");
    archiver.encodeString(std::string("text"), "messageTextBottom");
    archiver.encodeInt32(1, "contentType");
    platform::KeyedUnarchiver coder(archiver.encodedData(), PeravoItemList::archivableClasses());
    auto message = VQDPeravoServerMessage::initAs4point2FormatInlineWithCoder(coder);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->type(), 6u);
    EXPECT_EQ(message->persistence(), 2u);
    EXPECT_FALSE(message->inlineTop()->title());
    EXPECT_EQ(message->inlineBottom()->title(), "Bottom");
    EXPECT_EQ(message->inlineBottom()->text(), "text");

    platform::KeyedArchiver empty;
    empty.encodeInt32(1, "contentType");
    platform::KeyedUnarchiver emptyCoder(empty.encodedData(), PeravoItemList::archivableClasses());
    EXPECT_FALSE(VQDPeravoServerMessage::initAs4point2FormatInlineWithCoder(emptyCoder));
}

TEST(VQDItemPresentationTest, ReadingAndCombining) {
    VQDItemPresentation none = VQDItemPresentation::initWithAttributeDictionary({{"autoplay", ""}});
    EXPECT_EQ(none, VQDItemPresentation());
    struct Case {
        const char* position;
        std::uint64_t value;
    } positions[] = {{"top", 1}, {"bottom", 2}, {"none", 0}, {"Top", kNotSet}};
    for (const Case& c : positions)
        EXPECT_EQ(VQDItemPresentation::initWithAttributeDictionary({{"social_posts_position", c.position}}).socialPostsPosition(),
                  c.value);
    EXPECT_EQ(VQDItemPresentation::autoplayFromString("yes"), 1u);
    EXPECT_EQ(VQDItemPresentation::autoplayFromString("no"), 0u);
    EXPECT_EQ(VQDItemPresentation::autoplayFromString("1"), 1u);

    auto lines = [](std::uint64_t own, std::uint64_t fallback) {
        VQDItemPresentation p, d;
        p.setSocialPostsLinesShown(own);
        d.setSocialPostsLinesShown(fallback);
        p.combineWithDefaultPresentation(d);
        return p.socialPostsLinesShown();
    };
    EXPECT_EQ(lines(3, 5), 5u);
    EXPECT_EQ(lines(3, 2), 3u);
    EXPECT_EQ(lines(0, 5), 0u);
    EXPECT_EQ(lines(kNotSet, 4), 4u);
    EXPECT_EQ(lines(3, kNotSet), kNotSet);
}

namespace {

// Writes an inline part's archive with stored numbers no release wrote.
struct StrayInlinePart : platform::Archivable {
    std::string className() const override { return VQDPeravoServerInlineMessage::kClassName; }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override {
        coder.encodeString(std::string("Stray"), "submessageTitle");
        coder.encodeInt32(7, "submessageUrlBrowserType");
        coder.encodeInt32(-2, "submessageButtonsFormat");
    }
    void initWithCoder(platform::KeyedUnarchiver&) override {}
};

} // namespace

TEST(VQDPeravoServerMessageTest, InlinePartsKnowTheirPlaceAndReadStrayNumbersAsDefaults) {
    auto inlined = VQDPeravoServerMessage::messageFromData(
        bytes("<corvane message_type='inline' message_inline_title_top='Top' message_inline_url_browser_bottom='sideways'"
              " message_inline_buttons_top='PreSavedAndListenAgain'/>"));
    ASSERT_TRUE(inlined);
    EXPECT_TRUE(inlined->inlineTop()->isTop());
    EXPECT_FALSE(inlined->inlineBottom()->isTop());
    EXPECT_EQ(inlined->inlineTop()->buttonFormat(), VQDPeravoServerInlineMessage::PreSavedAndListenAgain);
    EXPECT_EQ(inlined->inlineBottom()->actionUrlType(), VQDPeravoServerInlineMessage::Internal) << "unknown: internal";

    const auto archived = platform::KeyedArchiver::archivedData(platform::ArchiveNode(inlined));
    auto restored = platform::KeyedUnarchiver::unarchiveObject(archived, PeravoItemList::archivableClasses());
    ASSERT_TRUE(restored);
    auto message = std::dynamic_pointer_cast<VQDPeravoServerMessage>(*restored);
    ASSERT_TRUE(message && message->inlineTop());
    EXPECT_TRUE(message->inlineTop()->isTop()) << "a restored top part regains its place";
    EXPECT_FALSE(message->inlineBottom()->isTop());

    auto strayArchive = platform::KeyedArchiver::archivedData(platform::ArchiveNode(std::make_shared<StrayInlinePart>()));
    auto stray = platform::KeyedUnarchiver::unarchiveObject(strayArchive, {VQDPeravoServerInlineMessage::kClassName});
    ASSERT_TRUE(stray);
    auto part = std::dynamic_pointer_cast<VQDPeravoServerInlineMessage>(*stray);
    ASSERT_TRUE(part);
    EXPECT_EQ(part->title(), "Stray");
    EXPECT_EQ(part->actionUrlType(), VQDPeravoServerInlineMessage::Internal);
    EXPECT_EQ(part->buttonFormat(), VQDPeravoServerInlineMessage::NoButtons);
}
