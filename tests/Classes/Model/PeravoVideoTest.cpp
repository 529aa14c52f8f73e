/*
 * Checks how a PeravoVideo is filled from the attributes and children of a video element, which
 * readings of dates and flags it accepts, and what survives an archive round trip. The parseVideo
 * helper runs a parser whose delegate hands that same parser to the video's initializer, so that
 * the video can read its own children. Cases without children call the initializer directly with a
 * null parser. The last test reads the dictionary that the video offers to the players.
 */
#include "Classes/Model/PeravoVideo.h"
#include "Classes/Model/VQFTag.h"
#include "library/VQFoundation/NSDateFormatter+VQF.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/system/DateFormatter.h"
#include "support/TextBytes.h"

#include <gtest/gtest.h>

namespace {

using testsupport::bytes;

// Needs a next element after the video in the text, since the delegate must end up with exactly
// that name. A thumbnail or tag in the list would mean that the video left its children to the
// outer delegate; an empty list would mean that events never came back to it after the video
// ended.
std::shared_ptr<PeravoVideo> parseVideo(std::string_view xml) {
    struct Delegate : platform::XMLParserDelegate {
        void parserDidStartElement(platform::XMLParser& parser, const std::string& name, const std::optional<std::string>&,
                                   const std::optional<std::string>&, const platform::XMLAttributes& attributes) override {
            // The enclosing r element arrives while video is still null and is therefore not
            // recorded.
            if (name == "video")
                video = PeravoVideo::initWithAttributes(attributes.dictionary(), &parser);
            else if (video)
                after.push_back(name);
        }
        std::shared_ptr<PeravoVideo> video;
        std::vector<std::string> after;
    };
    auto delegate = std::make_shared<Delegate>();
    platform::XMLParser parser(bytes(xml));
    parser.setDelegate(delegate);
    EXPECT_TRUE(parser.parse());
    EXPECT_EQ(delegate->after, std::vector<std::string>{"next"});
    return delegate->video;
}

} // namespace

TEST(PeravoVideo, LegacyElement) {
    auto video = parseVideo(R"(<r><video video=" http://v/ " title=" T " created="2013-05-02T10:11:12Z" duration="215"
        views_count="12345678901" rating_average="4.5" primary="yes" video_id="abc" quillo_spotting="no">
        <thumbnail url=" http://t/1 "/><thumbnail url=" "/><thumbnail url="http://t/2"/><tag text="x"/></video><next/></r>)");
    ASSERT_TRUE(video);
    // Outer spaces are trimmed from addresses but kept in the title. The thumbnail whose address
    // is a single space is dropped, so three elements leave two entries.
    EXPECT_EQ(video->url(), "http://v/");
    // The address serves as the item ID even though the element also carries a video_id.
    EXPECT_EQ(video->itemId(), "http://v/");
    EXPECT_EQ(video->itemType(), 5u);
    EXPECT_EQ(video->title(), " T ");
    // The text is cut to its day, and the date is then made from that day alone, so 10:11:12 is
    // lost.
    EXPECT_EQ(video->created(), "2013-05-02");
    EXPECT_EQ(video->createdDate(), vqf_ISO8601DateFormatterWithLocale()->dateFromString("2013-05-02"));
    // Needed beside the comparison above, which would also hold if both dates were empty.
    EXPECT_TRUE(video->createdDate());
    // This count does not fit in 32 bits, whose largest unsigned value is 4294967295.
    EXPECT_EQ(video->viewCount(), 12345678901LL);
    EXPECT_EQ(video->rating(), 4.5f);
    EXPECT_TRUE(video->primary());
    // The attribute and the property have opposite senses: spotting "no" means disabled true.
    EXPECT_TRUE(video->disableOKQuillo());
    EXPECT_EQ(video->thumbnails(), (std::vector<std::string>{"http://t/1", "http://t/2"}));
    EXPECT_TRUE(video->tag());
}

TEST(PeravoVideo, CreatedAndWakePhraseReadings) {
    // A day with no time part is refused outright, while "2013-05-02T1" in the archive test is
    // accepted and cut to its day.
    auto plainDate = PeravoVideo::initWithAttributes({{"created", "2013-05-02"}}, nullptr);
    EXPECT_FALSE(plainDate->created());
    EXPECT_FALSE(plainDate->createdDate());
    struct Case {
        const char* spotting;
        bool disabled;
    } cases[] = {{"0", true}, {"false", true}, {"no", true}, {"1", false}, {"true", false}, {"yes", false}};
    for (const auto& c : cases)
        EXPECT_EQ(PeravoVideo::initWithAttributes({{"quillo_spotting", c.spotting}}, nullptr)->disableOKQuillo(), c.disabled)
            << c.spotting;
    auto linked = PeravoVideo::initWithAttributes({{"video_id", "id"}}, nullptr);
    // With the attribute absent the feature stays enabled, the same result as for "1", "true" and
    // "yes".
    EXPECT_FALSE(linked->disableOKQuillo());
    EXPECT_EQ(linked->videoID(), "id");
    EXPECT_FALSE(linked->url());
    EXPECT_TRUE(linked->thumbnails().empty());
}

TEST(PeravoVideo, ArchiveKeepsItsKeys) {
    auto video = parseVideo(R"(<r><video video="http://v/" title="T" description="D" provider="P" created="2013-05-02T1"
        duration="7" views_count="9" rating_average="3.5" primary="1" video_id="id" quillo_spotting="0">
        <thumbnail url="http://t/"/><tag text="x"/></video><next/></r>)");
    auto data = platform::KeyedArchiver::archivedData(platform::ArchiveNode(video));
    // The archive holds a tag object inside the video, so both class names are passed.
    auto decoded = platform::KeyedUnarchiver::unarchiveObject(data, {PeravoVideo::kClassName, VQFTag::kClassName});
    ASSERT_TRUE(decoded.ok());
    auto copy = std::dynamic_pointer_cast<PeravoVideo>(*decoded);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->className(), "PeravoVideo");
    EXPECT_EQ(copy->url(), "http://v/");
    EXPECT_EQ(copy->title(), "T");
    EXPECT_EQ(copy->desc(), "D");
    // The provider "P" is not carried through the archive.
    EXPECT_FALSE(copy->provider());
    EXPECT_EQ(copy->created(), "2013-05-02");
    EXPECT_EQ(copy->duration(), 7);
    EXPECT_EQ(copy->viewCount(), 9);
    EXPECT_EQ(copy->rating(), 3.5f);
    EXPECT_TRUE(copy->primary());
    EXPECT_EQ(copy->videoID(), "id");
    // The source had spotting "0" and so was disabled; the flag is not carried either, and the
    // copy falls back to false.
    EXPECT_FALSE(copy->disableOKQuillo());
    EXPECT_EQ(copy->thumbnails(), std::vector<std::string>{"http://t/"});
    EXPECT_TRUE(copy->tag());
}

// What the players show for a video: its title, and its day on the artist line.
TEST(PeravoVideo, NowPlayingInformationIsTheTitleAndTheDay) {
    platform::TestEnvironment env;
    // The raw string needs the x delimiter because the title ends in a parenthesis followed by a
    // quote, which would close a plain one.
    auto video = parseVideo(R"x(<r><video title="Night Drive (live)" created="2014-03-01T20:00:00"/><next/></r>)x");
    ASSERT_TRUE(video && video->createdDate());
    int calls = 0;
    const auto info = video->nowPlayingInfo([&](const VQDNowPlayingDictionary&) { ++calls; });
    ASSERT_TRUE(info);
    EXPECT_EQ(std::get<std::string>(info->at(VQDNowPlayingPropertyTitle)), "Night Drive (live)");
    EXPECT_EQ(std::get<std::string>(info->at(VQDNowPlayingPropertyArtist)),
              vqf_mediumLenientGregorianDateFormatterWithLocale()->stringFromDate(*video->createdDate()));
    // Without a thumbnail there is no artwork to wait for: the completion never comes.
    env.drain();
    EXPECT_EQ(calls, 0);

    const auto untitled = PeravoVideo::initWithAttributes({{"video_id", "id"}}, nullptr)->nowPlayingInfo(nullptr);
    ASSERT_TRUE(untitled);
    // The title key is present even without a title, with an empty string as its value, whereas
    // the artist key is left out when there is no date.
    EXPECT_EQ(std::get<std::string>(untitled->at(VQDNowPlayingPropertyTitle)), "");
    EXPECT_FALSE(untitled->count(VQDNowPlayingPropertyArtist));
}
