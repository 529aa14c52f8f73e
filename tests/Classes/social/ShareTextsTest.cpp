/*
 * Checks the text side of sharing: the URL that asks for share texts, the XML answer turned into
 * sections, the text built for a target, and the texts made locally. The calls are static, but
 * some read process-wide state, namely the API base URL and default share text in the user
 * defaults and the local time zone. The fixture sets the base URL before each test; a test sets
 * anything else before the call that reads it.
 */
#include "Classes/Model/PeravoAlbum.h"
#include "Classes/Model/PeravoArtist.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/PeravoWebSite.h"
#include "Classes/cards/VQFChart.h"
#include "Classes/social/VQSocialShareManager.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/system/TimeZone.h"

#include <gtest/gtest.h>

namespace {

using Share = VQSocialShareManager::Share;

std::shared_ptr<PeravoTrack> shareTrack(std::string id) {
    return PeravoTrack::initWithTrackId(std::move(id), "Title", "Artist", std::nullopt, std::nullopt, std::nullopt, std::nullopt);
}

VQShareObject shareObject(std::map<std::string, platform::Dictionary, std::less<>> sections) {
    VQShareObject object;
    object.sections = std::move(sections);
    return object;
}

class ShareTextsTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::UserDefaults::standardUserDefaults().setObject(platform::Value("https://api.example/v2/"),
                                                                 "secure_api_base_url");
    }
    platform::TestEnvironment env_;
};

TEST_F(ShareTextsTest, TheRequestNamesTheItemEncodedAndTheWholeHoursFromUTC) {
    struct Case {
        std::shared_ptr<PeravoItem> item;
        std::optional<std::string> siteID;
        const char* zone;
        const char* query;
        std::string chartGenre = {};
    };
    auto chart = [](const char* type) {
        return VQFChart::initWithAttributes({{"name", platform::Value("Top")}, {"type", platform::Value(type)}});
    };
    // The position is the zone's offset cut toward zero to whole hours, with one decimal. Kolkata
    // at +5:30 gives 5.0, and St John's at -3:30 gives -3.0, where rounding down would give -4.0.
    // In the row without an item, the site ID names the target instead.
    const Case cases[] = {
        {shareTrack("2 00/1"), std::nullopt, "America/Phoenix", "&track_id=2%2000%2F1&position=-7.0"},
        {PeravoArtist::initWithId("a1", std::nullopt, std::nullopt, std::nullopt), std::nullopt, "Asia/Kolkata",
         "&artist_id=a1&position=5.0"},
        {PeravoAlbum::initWithId("b&1", std::nullopt, std::nullopt, std::nullopt, std::nullopt), std::nullopt, "America/St_Johns",
         "&album_id=b%261&position=-3.0"},
        {PeravoWebSite::initWithStationID("s1"), std::nullopt, "UTC", "&station_id=s1&position=0.0"},
        {nullptr, "site 9", "UTC", "&site_id=site%209&position=0.0"},
        // Chart words carry spaces and ampersands: encoded, the genre only when there is one.
        {chart("top songs"), std::nullopt, "UTC", "&chart_type=top%20songs&genre=hip%20hop%26rap&position=0.0", "hip hop&rap"},
        {chart("new"), std::nullopt, "UTC", "&chart_type=new&position=0.0"},
    };
    // A date without summer time in any of the zones.
    env_.clock().setNow(platform::Date::fromTimeIntervalSince1970(1768435200)); // 2026-01-15
    for (const auto& c : cases) {
        // The local zone is process-wide, so it is put back after the loop. The check below is an
        // EXPECT, which lets a failing row continue to that reset.
        platform::TimeZone::setLocal(c.zone);
        Share share;
        share.item = c.item;
        share.siteID = c.siteID;
        share.chartGenre = c.chartGenre;
        EXPECT_EQ(VQSocialShareManager::shareMessagesURL(share),
                  std::string("https://api.example/v2/?method=getShareMessages") + c.query)
            << c.zone;
    }
    platform::TimeZone::resetForTesting();
}

TEST_F(ShareTextsTest, TheAnswerBecomesSectionsAndLookupsFallBackToGlobal) {
    const std::string answer =
        R"(<corvane><share_messages url="https://g" delimiter=" | ">)"
        R"(<share_message type="sms" message="Hi"/><share_message message="no type"/></share_messages></corvane>)";
    auto parsed = VQSocialShareManager::shareObjectFromAnswer(platform::Data(answer.begin(), answer.end()));
    ASSERT_TRUE(parsed);
    // One section is global, from the attributes of the enclosing element, and the other is sms.
    // The message without a type adds no section.
    EXPECT_EQ(parsed->sections.size(), 2u);
    EXPECT_EQ(parsed->valueForKey("message", "sms"), "Hi");
    // The sms element has no url of its own, so the global one answers. A section that does not
    // exist, such as whatsapp, gets it too, while a key found in neither place gives nullopt.
    EXPECT_EQ(parsed->valueForKey("url", "sms"), "https://g");
    EXPECT_EQ(parsed->valueForKey("url", "whatsapp"), "https://g");
    EXPECT_EQ(parsed->valueForKey("subject", "email_html"), std::nullopt);
    const std::string broken = "<corvane><share_messages";
    EXPECT_FALSE(VQSocialShareManager::shareObjectFromAnswer(platform::Data(broken.begin(), broken.end())));
}

TEST_F(ShareTextsTest, PostTextPerTarget) {
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    Share share;
    share.item = shareTrack("1");
    share.shareObject = shareObject({{"global", {{"delimiter", platform::Value(" | ")}, {"url", platform::Value("https://g")}}},
                                     {"twitter", {{"message", platform::Value("Tw")}, {"url", platform::Value("https://t")}}},
                                     {"facebook", {{"message", platform::Value("Fb")}, {"url", platform::Value("")}}}});
    const auto& object = *share.shareObject;
    // No default text: no delimiter at the start of the second network's message.
    EXPECT_EQ(VQSocialShareManager::twitterShareMessage(share, object), "Tw");
    // Set only now, because the check above needs the default text to be missing. From here on it
    // comes first, joined by the global section's delimiter.
    defaults.setObject(platform::Value("Mine"), VQSocialShareManager::kDefaultShareTextKey);
    EXPECT_EQ(VQSocialShareManager::twitterShareMessage(share, object), "Mine | Tw");

    struct Case {
        std::optional<std::string> message;
        int type;
        const char* text;
    };
    // The third row holds no delimiter, so only the accessory text goes and the spaces on both
    // sides of it stay. The fourth joins the default text and the target's message to "Mine | Tw",
    // then adds a space and the target's link. In the last, "a | b" is cut to "a" and "Fb" follows
    // without a delimiter.
    const Case cases[] = {
        {std::nullopt, 4, "Mine"},             // the default text
        {"a | b | c", 3, "a | b"},             // cut before the last delimiter
        {"look Tw here", 3, "look  here"},     // the accessory text taken out
        {"ignored", 2, "Mine | Tw https://t"}, // the link replaces the caller's message
        {"a | b", 1, "aFb"},                   // no first-network link: its message appended
    };
    for (const auto& c : cases) EXPECT_EQ(VQSocialShareManager::postText(share, object, c.message, c.type), c.text) << c.type;
}

TEST_F(ShareTextsTest, LocalTextsAndActivityNames) {
    auto local = VQSocialShareManager::localShareObjectForText("T");
    // With no global section there is nothing to fall back to, so each section holds the text
    // itself, under body for mail and message for the others.
    EXPECT_FALSE(local.hasSection("global"));
    EXPECT_EQ(local.ownValueForKey("body", "email_html"), "T");
    for (const char* section : {"sms", "facebook", "twitter"}) EXPECT_EQ(local.ownValueForKey("message", section), "T");
    // The last type has no display name and comes back unchanged.
    const std::pair<const char*, const char*> names[] = {{"com.apple.UIKit.activity.Mail", "Email"},
                                                         {"jp.naver.line.Share", "LINE"},
                                                         {"com.facebook.Messenger.ShareExtension", "Messenger"},
                                                         {"org.example.Other", "org.example.Other"}};
    for (const auto& [type, name] : names) EXPECT_EQ(VQSocialShareManager::logSocialNetworkStringForActivityType(type), name);
}

} // namespace
