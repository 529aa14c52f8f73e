/*
 * Checks the row that shows a track's lyrics or, without them, a search label. The media
 * container, the availability flag and the service type read through an installed hook together
 * decide which view and which tag are visible. Further tests cover which setters lead to an update
 * or a delegate call, and how the frames follow from the row's size and the tag image.
 */
#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/VQDMediaContainer.h"
#include "Classes/cardkinds/item/VQUItemCardHooks.h"
#include "Classes/cardkinds/pages/VQUVersefallCardRow.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

namespace versefall_row_test {

// With a null pointer the track's lyrics are never set at all, which is a different case from
// setting an empty text.
std::shared_ptr<VQDMediaContainer> containerWithLyrics(const char* lyrics) {
    auto track = PeravoTrack::initWithAttributes({{"track_id", platform::Value("T1")}, {"title", platform::Value("Song")}},
                                                 std::nullopt, nullptr);
    if (lyrics) track->updateFullLyrics(std::string(lyrics));
    return VQDMediaContainer::initWithTrack(track, 0, std::nullopt);
}

std::shared_ptr<PeravoExternalLink> link(const char* title) {
    return PeravoExternalLink::initWithAttributes({{"title", platform::Value(title)}, {"url", platform::Value("varnello://x")}});
}

class Delegate : public VQUVersefallCardRowDelegate {
public:
    // Reads the type from the row during the call, so the row must have stored its new type before
    // it tells the delegate.
    void lyricsTypeChanged(VQUVersefallCardRow& row) override { types.push_back(row.lyricsType()); }
    std::vector<long> types;
};

class VersefallCardRowTest : public ::testing::Test {
protected:
    // The hook outlives this call, so it captures the number by value. It is installed in a fresh
    // set of hooks, with no other member filled in here.
    void useService(long service) {
        VQUItemCardHooks hooks;
        hooks.activeServiceType = [service] { return std::int64_t(service); };
        VQUItemCardHooks::install(hooks);
    }
    platform::TestEnvironment env;
    std::shared_ptr<VQUVersefallCardRow> row = VQUCardRow::create<VQUVersefallCardRow>("LyricsRow");
};

TEST_F(VersefallCardRowTest, ShowsTheTagTheLyricsAvailabilityAndServiceCallFor) {
    // The versefall tag needs lyrics, availability and a service type other than 0; lyrics that
    // fail either of the other two get the static tag. With the same two lines and availability,
    // service 0 gives the static tag and service 1 the versefall tag.
    struct Case {
        const char* lyrics;
        bool available;
        long service;
        bool lyricsShown, searchShown, versefallTag, staticTag;
    } cases[] = {
        {nullptr, true, 1, false, true, false, false},
        {"line one\nline two", false, 1, true, false, false, true},
        {"line one\nline two", true, 0, true, false, false, true},
        {"line one\nline two", true, 1, true, false, true, false},
        {"line one\nline two", true, 2, true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lyrics ? "lyrics" : "none") + " available=" + std::to_string(c.available) +
                     " service=" + std::to_string(c.service));
        // Service and flag are set before the container, so the row has both when the lyrics
        // arrive. One row serves all the cases, which also checks that a view shown for one case
        // is hidden again for the next.
        useService(c.service);
        row->setIsVersefallAvailable(c.available);
        row->setMediaContainer(containerWithLyrics(c.lyrics));
        EXPECT_EQ(!row->lyricsView()->isHidden(), c.lyricsShown);
        EXPECT_EQ(!row->lyricsSearchLabel()->isHidden(), c.searchShown);
        EXPECT_EQ(!row->versefallImageView()->isHidden(), c.versefallTag);
        EXPECT_EQ(!row->staticLyricsImageView()->isHidden(), c.staticTag);
        EXPECT_FALSE(row->dottedLineLeftContainer()->isHidden());
    }
    // The row still holds the last case here: two lines of lyrics, available, service 2. The text
    // has been split at its line break.
    EXPECT_FALSE(row->isShowingOMRVersefall());
    EXPECT_EQ(row->lyricsView()->lines(), (std::vector<std::string>{"line one", "line two"}));
    EXPECT_FALSE(row->lyricsView()->isUserInteractionEnabled());
}

TEST_F(VersefallCardRowTest, LinkAndFlagChangesOnlyActWhenTheyChangeAndTheDelegateHearsTypeChanges) {
    auto first = link("Find the lyrics");
    row->setLyricsLookupLink(first);
    EXPECT_EQ(row->lyricsSearchLabel()->text(), "Find the lyrics");
    // The same object again leaves the label, even with another title by now.
    auto renamed = PeravoExternalLink::initWithAttributes({{"title", platform::Value("Renamed")}});
    row->setLyricsLookupLink(first);
    EXPECT_EQ(row->lyricsSearchLabel()->text(), "Find the lyrics");
    row->setLyricsLookupLink(renamed);
    EXPECT_EQ(row->lyricsSearchLabel()->text(), "Renamed");

    // The flag starts out false, so setting false leaves the update count as it was, and setting
    // true raises it by exactly one.
    const long updates = row->updateCount();
    row->setIsVersefallAvailable(false);
    EXPECT_EQ(row->updateCount(), updates);
    row->setIsVersefallAvailable(true);
    EXPECT_EQ(row->updateCount(), updates + 1);

    auto delegate = std::make_shared<Delegate>();
    row->setDelegate(delegate);
    row->setMediaContainer(containerWithLyrics("words"));
    row->setMediaContainer(containerWithLyrics("other words"));
    row->setMediaContainer(containerWithLyrics(nullptr));
    // Three containers bring two calls: the first lyrics change the type from 0 to 1, the other
    // words leave it at 1 and are silent, and the track without lyrics takes it back to 0.
    EXPECT_EQ(delegate->types, (std::vector<long>{1, 0}));
}

TEST_F(VersefallCardRowTest, PlacesTheLyricsTheLabelTheTagAndItsRules) {
    row->setFrame({0, 0, 320, 98});
    row->setMediaContainer(containerWithLyrics("words"));
    row->layoutIfNeeded();
    // Both views are inset 12 on each side, 320 - 24 = 296. The lyrics start at 25, below the
    // tag's line, while the search label is inset 6 at top and bottom, 98 - 12 = 86.
    EXPECT_EQ(row->lyricsView()->frame(), platform::Rect(12, 25, 296, 64));
    EXPECT_EQ(row->lyricsSearchLabel()->frame(), platform::Rect(12, 6, 296, 86));
    const platform::Rect tag = row->versefallImageView()->frame();
    ASSERT_EQ(tag.size, platform::Image::imageNamed("versefallTag")->size());
    EXPECT_EQ(tag.x(), (320 - tag.width()) / 2);
    EXPECT_EQ(tag.y(), 0);
    EXPECT_EQ(row->staticLyricsImageView()->frame().y(), 0);
    const platform::Rect left = row->dottedLineLeftContainer()->frame();
    const platform::Rect right = row->dottedLineRightContainer()->frame();
    // Each rule stops 6 points short of the centred tag. As both have the same width, the right
    // one ends exactly at the row's edge, 320, whatever the width of the tag image.
    EXPECT_EQ(left, platform::Rect(0, tag.height() / 2, (320 - tag.width()) / 2 - 6, 1));
    EXPECT_EQ(right, platform::Rect(tag.maxX() + 6, tag.height() / 2, left.width(), 1));

    // Without lyrics the rules keep their last frames.
    row->setFrame({0, 0, 200, 56});
    row->setMediaContainer(containerWithLyrics(nullptr));
    row->layoutIfNeeded();
    EXPECT_EQ(row->dottedLineLeftContainer()->frame(), left);
    // The label does follow the new size: 200 - 24 = 176 and 56 - 12 = 44.
    EXPECT_EQ(row->lyricsSearchLabel()->frame(), platform::Rect(12, 6, 176, 44));
}

} // namespace versefall_row_test
