/*
 * Exercises a track row: its layout, its buy button during a media lookup and its look while the
 * track plays. The fixture installs a maker for fake play buttons and keeps the button that the
 * row receives, so a test can report player states through it and read the effect on the row's
 * subviews. Lookup states are sent straight to the row's callback instead. Layout is read only
 * after layoutIfNeeded.
 */
#include "Classes/pages/VQUTrackTableCell.h"
#include "Classes/Model/MediaRepresentative.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/TrackMediaRepresentative.h"
#include "Classes/ui/SearchTimeView.h"

#include "platform/foundation/TestEnvironment.h"
#include "tests/support/FakePlayButton.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Members are destroyed in reverse order, so the row and the button go before the environment they
// were made in. The maker captures this fixture's address, so the fixture has to stay where it was
// built.
struct TrackRowFixture {
    TestEnvironment env;
    std::shared_ptr<testsupport::FakePlayButton> button;
    std::shared_ptr<VQUTrackTableCell> row;
    TrackRowFixture() {
        VQDPlayerPlayPauseButtonInterface::installMaker([this](long style) {
            // Keeps the latest button made. The first test relies on the row asking for it during
            // its own creation, before an item is set.
            button = std::make_shared<testsupport::FakePlayButton>(style);
            return button;
        });
        row = VQUTrackTableCell::initWithItemListHost({});
        row->setFrame({0, 0, 320, 83});
    }
    std::shared_ptr<PeravoTrack> track(const std::string& title, const std::string& artist) {
        return PeravoTrack::initWithTrackId("t-" + title, title, artist, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    }
};

} // namespace

TEST(VQUTrackTableCellTest, LaysOutThumbnailAndCentresTheTextLines) {
    TrackRowFixture f;
    ASSERT_TRUE(f.button);
    EXPECT_EQ(f.button->style(), 2);
    f.row->setItem(f.track("Night Drive", "The Examples"));
    f.row->layoutIfNeeded();
    // The row is 83 high: a margin of 9 above and below leaves 65 for the square thumbnail. The
    // text starts one more margin to the right, at 9 + 65 + 9 = 83.
    EXPECT_EQ(f.row->mainImageView()->frame(), (Rect{9, 9, 65, 65}));
    EXPECT_EQ(f.row->titleLabel()->frame().x(), 83);
    EXPECT_EQ(f.row->titleLabel()->text(), "Night Drive");
    EXPECT_EQ(f.row->artistLabel()->text(), "The Examples");
    const Rect title = f.row->titleLabel()->frame();
    const Rect artist = f.row->artistLabel()->frame();
    EXPECT_EQ(artist.y(), title.maxY());
    // The middle of the block from the title's top to the artist's bottom must lie within one
    // point of 41.5, which leaves room for rounded label frames.
    EXPECT_NEAR(title.y() + (artist.maxY() - title.y()) / 2, 83.0 / 2, 1.0) << "two lines centred";
    EXPECT_LE(title.height(), 300);

    f.row->setSearchTimeDate(Date(5000));
    f.row->layoutIfNeeded();
    ASSERT_TRUE(f.row->searchTimeLabel());
    const Rect time = f.row->searchTimeLabel()->frame();
    EXPECT_EQ(time.y(), f.row->artistLabel()->frame().maxY());
    const double top = f.row->titleLabel()->frame().y();
    EXPECT_NEAR(top + (time.maxY() - top) / 2, 83.0 / 2, 1.0) << "three lines centred";

    // Binding null must leave the earlier item in place, not clear the row.
    auto shown = f.row->item();
    f.row->setItem(nullptr);
    EXPECT_EQ(f.row->item(), shown) << "no item changes nothing";
}

TEST(VQUTrackTableCellTest, LookupHidesTheBuyButtonUntilItEnds) {
    TrackRowFixture f;
    f.row->setItem(f.track("a", "b"));
    auto buy = f.row->buyButton();
    ASSERT_TRUE(buy);
    EXPECT_FALSE(f.row->mediaRepresentative()) << "no media cache installed: no lookup";
    // With no media cache the row starts no lookup of its own, so one is built by hand for the
    // row's track and its states are delivered directly.
    TrackMediaRepresentative lookup(f.row->track(), nullptr);
    f.row->mediaRepresentativeStateDidChangeTo(lookup, MediaRepresentative::kStateLookingUp);
    EXPECT_TRUE(buy->isHidden());
    f.row->mediaRepresentativeStateDidChangeTo(lookup, MediaRepresentative::kStateFinished);
    EXPECT_FALSE(buy->isHidden());
}

TEST(VQUTrackTableCellTest, PlayingDarkensTheThumbnailAndSwapsInTheSwitcher) {
    TrackRowFixture f;
    f.row->setItem(f.track("a", "b"));
    auto buy = f.row->buyButton();
    auto switcher = f.button->playerSwitcherButton();
    for (std::int64_t state : {3, 4, 5}) {
        f.button->report(state);
        ASSERT_TRUE(f.row->highlight()) << state;
        EXPECT_EQ(f.row->highlight()->alpha(), 0.5) << state;
        EXPECT_EQ(f.row->highlight()->superview(), f.row->mainImageView()) << state;
        EXPECT_TRUE(switcher->superview()) << state;
        EXPECT_FALSE(buy->superview()) << state;
        EXPECT_EQ(buy->alpha(), 1) << "restored for its return";
    }
    for (std::int64_t state : {1, 2}) {
        // Each round first reports 4, which puts the row into its playing look. Without that,
        // state 2 would be tried on a row that state 1 had already restored, and would prove
        // nothing.
        f.button->report(4);
        f.button->report(state);
        // The highlight object outlives its removal; only its link to the thumbnail is gone, so it
        // can still be asked for its superview.
        EXPECT_FALSE(f.row->highlight()->superview()) << state;
        EXPECT_FALSE(switcher->superview()) << state;
        EXPECT_EQ(buy->superview(), f.row->contentView()) << state;
        EXPECT_EQ(buy->alpha(), 1) << state;
    }
}
