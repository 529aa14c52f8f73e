/*
 * Checks the track row that carries a preview button: where five styles place the number, artwork,
 * text and play button, when the button is swapped, and how player states trade the buy button for
 * the player switcher and shorten the title. The fixture installs a maker that hands out fake play
 * buttons, and the tests report states through the fake that a row took. A row therefore has to be
 * updated with a track or query before its button is used, and laid out before the frames of a
 * style are compared.
 */
#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/PeravoQuery.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/cardkinds/item/VQUTrackWithPreviewCardRow.h"
#include "Classes/net/VQUTransitionImageView.h"
#include "Classes/ui/VQUSegmentedLabel.h"
#include "library/VQFoundation/NSDate+VQF.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/foundation/UTF16Units.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextLayout.h"
#include "support/FakePlayButton.h"

#include <gtest/gtest.h>

namespace track_row_test {

using testsupport::FakePlayButton;

// The id is T1 for each track made here, so tests tell tracks apart by title or by object, not by
// id.
std::shared_ptr<PeravoTrack> track(const std::string& title, const std::string& artist = "The Lanterns") {
    auto t = PeravoTrack::initWithTrackId("T1", title, artist, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    t->setArtistDisplayName(artist);
    return t;
}

class TrackWithPreviewCardRowTest : public ::testing::Test {
protected:
    // Installed anew for each test, which also replaces the null maker that one of the tests
    // leaves behind. The vector shares ownership, so a fake that a row has let go of lives on
    // until the fixture ends.
    TrackWithPreviewCardRowTest() {
        VQDPlayerPlayPauseButtonInterface::installMaker([this](long style) {
            auto button = std::make_shared<FakePlayButton>(style);
            buttons.push_back(button);
            return button;
        });
    }
    // The default size explains later figures: in a row 320 wide and 55 high, a 40 point switcher
    // at the right edge starts at x 280 and, centred, at y (55 - 40) / 2 = 7.5.
    std::shared_ptr<VQUTrackWithPreviewCardRow> row(double width = 320, double height = 55) {
        auto r = VQUCardRow::create<VQUTrackWithPreviewCardRow>("r");
        r->setFrame({0, 0, width, height});
        return r;
    }
    // The cast is unchecked and holds because the fixture's maker produces nothing but
    // FakePlayButton. The row must already have a button, so this can't be called on a fresh row
    // of style 0 or after a null maker was installed.
    FakePlayButton& button(const VQUTrackWithPreviewCardRow& r) { return static_cast<FakePlayButton&>(*r.previewPlayView()); }

    platform::TestEnvironment env;
    std::vector<std::shared_ptr<FakePlayButton>> buttons;
};

TEST_F(TrackWithPreviewCardRowTest, StylesPlaceTheirPartsInARow) {
    // A buttonStyle of -1 means that a fresh row gets no button at all; artworkFrame is compared
    // only where artwork is true.
    struct Case {
        unsigned long style;
        bool numbered, artwork;
        platform::Rect artworkFrame, buttonFrame;
        double textX, textWidth;
        long buttonStyle;
    };
    // The text starts 10 points after the artwork, as in 43 + 65 + 10 = 118 for style 2, and
    // directly after the plain button, 43.5 + 44 = 87.5, for style 1. It ends at 311 with artwork
    // and at 295 without: 118 + 193 = 311, 63.5 + 231.5 = 295. Style 4 centres its artwork, (55 -
    // 65) / 2 = -5, so it overhangs the row.
    const std::vector<Case> cases = {
        {0, true, false, {}, {}, 63.5, 231.5, -1},
        {1, true, false, {}, {43.5, 0, 44, 55}, 87.5, 207.5, 0},
        {2, true, true, {43, 6, 65, 65}, {43, 6, 65, 65}, 118, 193, 2},
        {3, true, true, {43, 6, 48, 48}, {43, 6, 48, 48}, 101, 210, 2},
        {4, false, true, {10, -5, 65, 65}, {10, -5, 65, 65}, 85, 226, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        auto r = row();
        r->updateWithTrack(track("Harbour Lights"), 2, std::nullopt, std::nullopt, c.style);
        r->layoutSubviews();
        // The row is given the zero-based index 2 and shows 3. The text is set even in style 4,
        // where the label is hidden.
        EXPECT_EQ(r->indexLabel()->text(), "3");
        EXPECT_EQ(r->indexLabel()->isHidden(), !c.numbered);
        EXPECT_EQ(r->titleLabel()->text(), "Harbour Lights");
        EXPECT_EQ(r->artistsLabel()->text(), "The Lanterns");
        EXPECT_EQ(r->segmentLabel()->frame().x(), c.textX);
        EXPECT_EQ(r->segmentLabel()->frame().width(), c.textWidth);
        // A row without artwork may have no image view or a hidden one; both count as none.
        EXPECT_EQ(r->imageView() && !r->imageView()->isHidden(), c.artwork);
        if (c.artwork) {
            EXPECT_EQ(r->imageView()->frame(), c.artworkFrame);
        }
        ASSERT_EQ(r->previewPlayView() != nullptr, c.buttonStyle >= 0);
        // Style 0 has a null button here, so the checks below would dereference nothing.
        if (c.buttonStyle < 0) continue;
        EXPECT_EQ(r->previewPlayView()->style(), c.buttonStyle);
        EXPECT_EQ(r->previewPlayView()->view()->frame(), c.buttonFrame);
        EXPECT_FALSE(r->previewPlayView()->view()->isHidden());
        EXPECT_EQ(button(*r).background, c.buttonStyle == 2);
        EXPECT_EQ(button(*r).item_, r->track());
    }
}

// Styles 2 and 3 share button style 2, so going from one to the other keeps the same object. Style
// 1 needs button style 0 and gets a new one, and the old button has to leave its superview or two
// would lie on top of each other.
TEST_F(TrackWithPreviewCardRowTest, StyleChangesSwapTheButtonOnlyWhenItsLookChanges) {
    auto r = row();
    r->updateWithTrack(track("A"), 0, std::nullopt, std::nullopt, 2);
    auto first = r->previewPlayView();
    r->updateWithTrack(track("A"), 0, std::nullopt, std::nullopt, 3);
    EXPECT_EQ(r->previewPlayView(), first);
    r->updateWithTrack(track("A"), 0, std::nullopt, std::nullopt, 1);
    EXPECT_NE(r->previewPlayView(), first);
    EXPECT_FALSE(first->view()->superview());
    r->updateWithTrack(track("A"), 0, std::nullopt, std::nullopt, 0);
    // Unlike a fresh row of style 0, a reused one still has its button and image view, and both
    // are hidden instead of removed.
    EXPECT_TRUE(r->previewPlayView()->view()->isHidden());
    EXPECT_TRUE(r->imageView()->isHidden());
}

TEST_F(TrackWithPreviewCardRowTest, NoButtonWithoutPlayerControls) {
    VQDPlayerPlayPauseButtonInterface::installMaker(nullptr);
    auto r = row();
    r->updateWithTrack(track("A"), 0, std::nullopt, std::nullopt, 2);
    EXPECT_FALSE(r->previewPlayView());
    // The artwork holds the place, so the text starts at 43 + 65 + 10 = 118 with or without a
    // button.
    EXPECT_EQ(r->segmentLabel()->frame().x(), 118);
}

TEST_F(TrackWithPreviewCardRowTest, AReusedRowShowsTheSwitcherOnlyWhilePlayingOrPaused) {
    for (const auto& [state, alpha] : std::vector<std::pair<std::int64_t, double>>{{VQDAudioPlayerStatePaused, 1},
                                                                                   {VQDAudioPlayerStatePlaying, 1},
                                                                                   {VQDAudioPlayerStateStopped, 0},
                                                                                   {VQDAudioPlayerStateIdle, 0}}) {
        SCOPED_TRACE(state);
        auto r = row();
        r->updateWithTrack(track("A"), 0, std::nullopt, std::nullopt, 1);
        button(*r).setState(state);
        // The second update is the reuse: it brings another track while the button keeps its
        // state, so the switcher's alpha has to follow that state and not fall back to a default.
        r->updateWithTrack(track("B"), 1, std::nullopt, std::nullopt, 1);
        EXPECT_EQ(button(*r).playerSwitcherButton()->alpha(), alpha);
    }
}

TEST_F(TrackWithPreviewCardRowTest, APlayingPreviewShortensWhatRunsUnderTheSwitcherUntilItStops) {
    const std::string title = "Harbour Lights Over The Long Grey Water At Night";
    auto r = row();
    r->updateWithTrack(track(title), 0, std::nullopt, std::nullopt, 2);
    button(*r).report(VQDAudioPlayerStateLoading);
    button(*r).report(VQDAudioPlayerStatePlaying);

    auto switcher = button(*r).playerSwitcherButton();
    EXPECT_EQ(switcher->frame(), platform::Rect(280, 7.5, 40, 40));
    EXPECT_EQ(switcher->alpha(), 1);
    EXPECT_EQ(r->buyButton()->alpha(), 0);
    const std::string shown = r->titleLabel()->text();
    ASSERT_TRUE(shown.ends_with("...")) << shown;
    // The width left for the title: the switcher's left edge at 280, less a gap of 8, less the
    // text start at 118, which is 154.
    const double room = 280 - 8 - 118;
    const auto font = r->titleLabel()->font();
    EXPECT_GE(platform::TextLayout::measure(shown, font, 0, 1).size.width, room);
    // Cutting four bytes takes off the three dots and one letter, which works because this title
    // is ASCII. The two measurements pin the stopping point: the shown text is still at least 154
    // wide, and one letter fewer would be narrower.
    const std::string shorter = shown.substr(0, shown.size() - 4) + "...";
    EXPECT_LT(platform::TextLayout::measure(shorter, font, 0, 1).size.width, room);
    EXPECT_EQ(r->artistsLabel()->text(), "The Lanterns"); // fits

    button(*r).report(VQDAudioPlayerStatePaused);
    button(*r).report(VQDAudioPlayerStateStopped);
    EXPECT_EQ(r->titleLabel()->text(), title);
    EXPECT_EQ(switcher->alpha(), 0);
    EXPECT_EQ(r->buyButton()->alpha(), 1);
}

TEST_F(TrackWithPreviewCardRowTest, ASearchRecordShowsItsDateAndKeepsItOnStop) {
    auto q = PeravoQuery::initWithDate(platform::Date::now());
    q->setResults(PeravoItemList::initWithArray({track("Harbour Lights")}));
    auto r = row(320, 76);
    r->updateWithQuery(q, std::string("history"), 0, 4, true);
    // Formatted from the query's own date, so the expected text doesn't depend on when the test
    // runs.
    const std::string date = vqf_historyCardDateFormat(q->when());
    EXPECT_EQ(r->titleLabel()->text(), "Harbour Lights");
    EXPECT_EQ(r->artistsLabel()->attributedText().string(), date);
    EXPECT_FALSE(r->showBuy());

    // Another row shortens its title; stopping this one keeps its date.
    auto other = row();
    other->updateWithTrack(track("Harbour Lights Over The Long Grey Water At Night"), 0, std::nullopt, std::nullopt, 2);
    button(*other).report(VQDAudioPlayerStatePlaying);
    // Without a title that was really shortened in the other row, the check on this row's date
    // would prove nothing.
    ASSERT_TRUE(other->hasShortenedTitle());
    button(*r).report(VQDAudioPlayerStatePlaying);
    button(*r).report(VQDAudioPlayerStateStopped);
    EXPECT_EQ(r->artistsLabel()->attributedText().string(), date);

    // Its own shortened title comes back on stop with the date, not the artist, under it.
    const std::string longTitle = "Harbour Lights Over The Long Grey Water At Night And Further";
    // The same query object gets new results, so the date text worked out above still applies.
    q->setResults(PeravoItemList::initWithArray({track(longTitle)}));
    r->updateWithQuery(q, std::string("history"), 0, 4, true);
    button(*r).report(VQDAudioPlayerStatePlaying);
    ASSERT_TRUE(r->hasShortenedTitle());
    button(*r).report(VQDAudioPlayerStateStopped);
    EXPECT_EQ(r->titleLabel()->text(), longTitle);
    EXPECT_EQ(r->artistsLabel()->text(), date);

    auto empty = PeravoQuery::initWithDate(platform::Date::now());
    empty->setResults(PeravoItemList::initWithArray({}));
    r->updateWithQuery(empty, std::nullopt, 5, 4);
    // The query has no results, so the index 5 passed with it is not taken and the row keeps 0
    // from the update before.
    EXPECT_EQ(r->rowIndex(), 0);
}

// Shortening returns a new string and leaves the label alone, which is why the second call still
// starts from the full word. The dots are added even when the text fits, so a caller has to decide
// first whether to shorten.
TEST_F(TrackWithPreviewCardRowTest, ShorteningEdges) {
    auto r = row();
    r->titleLabel()->setText("Harbour");
    EXPECT_EQ(VQUTrackWithPreviewCardRow::truncatedLabel(*r->titleLabel(), 0), "...");
    EXPECT_EQ(VQUTrackWithPreviewCardRow::truncatedLabel(*r->titleLabel(), 10000), "Harbour...");
    // The note sign takes two UTF-16 units. A cut between them would leave half a pair, which
    // would not survive the trip to UTF-16 and back.
    r->titleLabel()->setText("Ünïcode 🎵 title");
    const std::string cut = VQUTrackWithPreviewCardRow::truncatedLabel(*r->titleLabel(), 40);
    EXPECT_TRUE(cut.ends_with("..."));
    EXPECT_EQ(platform::utf8FromUTF16(platform::utf16FromUTF8(cut)), cut); // whole characters only
}

} // namespace track_row_test
