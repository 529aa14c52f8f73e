/*
 * Checks a video row from its pure text and image helpers up to a bound row with an embedded
 * player view. The second test builds a video from string attributes, binds it, lets the spinner's
 * time run out on the environment's clock and then feeds player states to the row by hand, reading
 * the logged events that result. The index must be set before those states, as the logged position
 * comes from it.
 */
#include "Classes/pages/VQUVideoTableCell.h"
#include "Classes/Model/PeravoVideo.h"
#include "Classes/cardkinds/sidescrolling/VQUYouTubePlayerView.h"
#include "library/VQFoundation/NSNumberFormatter+VQF.h"

#include "platform/foundation/TestEnvironment.h"
#include "tests/support/LoggedEvents.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(VQUVideoTableCellTest, RatingStarsAndDurationText) {
    struct Case {
        double rating;
        std::optional<std::string> image;
    };
    // The expected names fit a rating doubled and rounded to the nearest half star: 2.3 gives 4.6
    // and so 5, 0.25 gives 0.5 and so 1, while 0.2 gives 0.4 and so no image. Above 5 the name
    // stays at 10, and a negative rating has no image.
    for (const auto& c : {Case{2.3, "rating-star-5"}, Case{0.2, std::nullopt}, Case{5.0, "rating-star-10"},
                          Case{7, "rating-star-10"}, Case{-1, std::nullopt}, Case{0.25, "rating-star-1"}})
        EXPECT_EQ(VQUVideoTableCell::ratingImageName(c.rating), c.image) << c.rating;
    // The expected count goes through the same formatter as the app's, so the test holds whatever
    // grouping sign the locale uses.
    const std::string views = vqf_decimalNumberFormatterWithLocale().stringFromNumber(1234) + " views";
    // 185 seconds are 3 × 60 + 5, hence 3:05. A view count of zero drops the whole second part,
    // dash included.
    EXPECT_EQ(VQUVideoTableCell::durationText(185, 1234), "3:05 - " + views);
    EXPECT_EQ(VQUVideoTableCell::durationText(185, 0), "3:05");
    EXPECT_EQ(VQUVideoTableCell::durationText(59, 0), "0:59");
}

TEST(VQUVideoTableCellTest, ShowsTheVideoAndLogsStartAndEnd) {
    TestEnvironment env;
    testsupport::LoggedEvents logged;
    auto row = VQUVideoTableCell::initWithItemListHost({}, "http://video/1");
    row->setFrame({0, 0, 320, 120});
    EXPECT_EQ(row->youtubeWebView()->frame(), (Rect{10, 10, 172, 100}));
    auto video = PeravoVideo::initWithAttributes({{"title", Value(std::string("Live at the pier"))},
                                                  {"provider", Value(std::string("tube"))},
                                                  {"video_id", Value(std::string("v1"))},
                                                  {"duration", Value(std::string("185"))},
                                                  {"views_count", Value(std::string("1234"))},
                                                  {"rating_average", Value(std::string("2.3"))}},
                                                 nullptr);
    ASSERT_TRUE(video);
    // The index counts from zero and the logged position from one, so index 2 is reported as 3.
    row->setIndex(2);
    row->setItem(video);
    row->layoutIfNeeded();
    EXPECT_EQ(row->titleLabel()->text(), "Live at the pier");
    EXPECT_EQ(row->durationLabel()->text(), "3:05 - " + vqf_decimalNumberFormatterWithLocale().stringFromNumber(1234) + " views");
    EXPECT_EQ(row->ratingImage(), "rating-star-5");
    EXPECT_EQ(row->youtubeWebView()->video(), video);
    EXPECT_TRUE(row->isSpinning());
    // Moves the environment's clock instead of waiting; the drain then runs what has come due.
    env.advance(VQUVideoTableCell::kSpinnerLifetime);
    ASSERT_TRUE(env.drain());
    EXPECT_FALSE(row->isSpinning()) << "the spinner lives at most 1.5 s";

    // Three state changes must give just two events, a start followed by a completion, so one of
    // the changes logs nothing.
    row->youtubePlayerViewChangedToState(*row->youtubeWebView(), 1);
    row->youtubePlayerViewChangedToState(*row->youtubeWebView(), 2);
    row->youtubePlayerViewChangedToState(*row->youtubeWebView(), 0);
    auto events = logged.named("uiEvent");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["uiElement"], "videoItem");
    EXPECT_EQ(events[0]["positionOnPage"], "3");
    EXPECT_NE(events[0]["extraParams"].find("videoStarted"), std::string::npos) << events[0]["extraParams"];
    EXPECT_NE(events[1]["extraParams"].find("videoCompleted"), std::string::npos);

    row->prepareForReuse();
    EXPECT_EQ(row->item(), video) << "a video row keeps its item";
}
