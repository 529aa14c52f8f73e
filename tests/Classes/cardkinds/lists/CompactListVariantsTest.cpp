/*
 * Checks the presenters that list cards pick for compact album and artist variants, on a page
 * loaded from the service. Each test opens the page, takes a card's presenter and asks it for a
 * row height and a row class; it then builds such a row, has the presenter fill it and reads the
 * labels and image size. Items of another kind, and a card of another variant, must come out as
 * the base presenter has them.
 */
#include "Classes/Model/PeravoAlbum.h"
#include "Classes/Model/PeravoArtist.h"
#include "Classes/cardkinds/lists/VQUAlbumListCardIconAlbumArtistYearTracksVariantPresenter.h"
#include "Classes/cardkinds/lists/VQUAlbumListCardLargeIconAlbumArtistYearTracksVariantPresenter.h"
#include "Classes/cardkinds/lists/VQUAlbumListCardSmallIconAlbumArtistYearTracksVariantPresenter.h"
#include "Classes/cardkinds/lists/VQUArtistListCardSmallIconArtistPresenter.h"
#include "Classes/cardkinds/lists/VQUDefaultDetailAlbumCardRow.h"
#include "Classes/cardkinds/lists/VQUDefaultDetailArtistCardRow.h"
#include "Classes/cardkinds/lists/VQUListCardController.h"
#include "Classes/cards/ServiceCardPage.h"
#include "Classes/cards/VQUCardTableView.h"
#include "Classes/net/VQUTransitionImageView.h"
#include "Classes/ui/VQUIAppearanceFactory.h"
#include "Classes/ui/VQULocalizedString.h"
#include "platform/ui/Label.h"

namespace compact_list_variants_test {

class CompactListVariants : public ServiceCardPage {
protected:
    // Takes the same path as a table would: the presenter names the row class for the item, the
    // class makes the row and the presenter fills it. The result is null when the presenter has no
    // class for the item; callers cast it to the row type they expect, and the cast of a null row
    // fails their assertion.
    std::shared_ptr<VQUCardRow> preparedRow(VQUListCardPresenter& presenter, const std::shared_ptr<PeravoItem>& item) {
        const auto* kind = presenter.rowClassForItem(item);
        if (!kind) return nullptr;
        auto row = kind->make("r");
        presenter.prepareRowWithItem(item, *row, 0, 0);
        return row;
    }
};

// Album lists of the three compact variants: the artist under the title, year and track count on
// a third line, and the variant's own image and height; a track among albums stays as the base
// makes it.
TEST_F(CompactListVariants, AlbumRowsShowArtistYearAndTracksAtTheVariantsSize) {
    // The cards exist only once the page has loaded, so this comes before any lookup by name.
    open("list_cards_page");
    // The icon and large icon variants share the figures 83 and 65, so only the presenter's class
    // name tells these two apart.
    struct Case {
        std::string card, presenter;
        double height, imageSide;
    } cases[] = {
        {"compact_albums", VQUAlbumListCardIconAlbumArtistYearTracksVariantPresenter::kClassName, 83, 65},
        {"small_albums", VQUAlbumListCardSmallIconAlbumArtistYearTracksVariantPresenter::kClassName, 60, 48},
        {"large_albums", VQUAlbumListCardLargeIconAlbumArtistYearTracksVariantPresenter::kClassName, 83, 65},
    };
    const std::string smallTitle = VQUIAppearanceFactory::cardSystemFontCardSmallTitle()->description();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.card);
        auto list = card<VQUListCardController>(c.card);
        ASSERT_TRUE(list);
        auto presenter = list->cardPresenter();
        ASSERT_EQ(presenter->className(), c.presenter);
        ASSERT_EQ(list->items().size(), 2u);
        // The fixture page lists the album with a year first and the one without second; the two
        // checks of the third line depend on that order.
        const auto dated = list->items()[0], undated = list->items()[1];
        EXPECT_EQ(presenter->rowHeightForItem(dated), c.height);

        auto row = std::dynamic_pointer_cast<VQUDefaultDetailAlbumCardRow>(preparedRow(*presenter, dated));
        ASSERT_TRUE(row);
        EXPECT_EQ(row->titleLabel()->text(), "Night Ferry");
        EXPECT_EQ(row->subtitleLabel()->text(), "The Lanterns");
        EXPECT_EQ(row->titleAttributes()->labelFont()->description(), smallTitle);
        EXPECT_EQ(row->titleAttributes()->maxNumberOfLines(), 1);
        ASSERT_TRUE(row->otherLabelAtIndex(0));
        // Year and track count are joined by a dash, and the plural word goes with 12.
        EXPECT_EQ(row->otherLabelAtIndex(0)->attributedText().string(),
                  "2004 - 12 " + VQULocalizedString::albumPageTracksInAlbum());
        EXPECT_EQ(row->imageViewSize(), (platform::Size{c.imageSide, c.imageSide}));

        auto lone = std::dynamic_pointer_cast<VQUDefaultDetailAlbumCardRow>(preparedRow(*presenter, undated));
        ASSERT_TRUE(lone && lone->otherLabelAtIndex(0));
        // Without a year the dash goes too, so the line starts with the count, and a single track
        // takes the singular word.
        EXPECT_EQ(lone->otherLabelAtIndex(0)->attributedText().string(), "1 " + VQULocalizedString::albumPageTrackInAlbum());

        // Another kind of item measures as the base presenter makes it.
        auto artist = PeravoArtist::initWithAttributes(
            {{"artist_id", platform::Value("A9")}, {"artist_name", platform::Value("X")}}, std::nullopt, nullptr);
        // Built on the same list, so the two heights can differ only through what the variant
        // presenter overrides. The variant's fixed height must apply to albums alone.
        VQUListCardPresenter base(list);
        EXPECT_EQ(presenter->rowHeightForItem(artist), base.rowHeightForItem(artist));
    }
    // Another album variant keeps the base presenter.
    EXPECT_EQ(card<VQUListCardController>("albums")->cardPresenter()->className(), VQUListCardPresenter::kClassName);
}

TEST_F(CompactListVariants, SmallArtistRowsAreSixtyHighWithARoundPicture) {
    open("list_cards_page");
    auto list = card<VQUListCardController>("small_artists");
    ASSERT_TRUE(list);
    auto presenter = list->cardPresenter();
    ASSERT_EQ(presenter->className(), VQUArtistListCardSmallIconArtistPresenter::kClassName);
    const auto artist = list->items().front();
    EXPECT_EQ(presenter->rowHeightForItem(artist), 60);
    auto row = std::dynamic_pointer_cast<VQUDefaultDetailArtistCardRow>(preparedRow(*presenter, artist));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->titleLabel()->text(), "The Lanterns");
    EXPECT_EQ(row->titleAttributes()->maxNumberOfLines(), 1);
    EXPECT_EQ(row->imageViewSize(), (platform::Size{48, 48}));
    // The mask layer is what rounds the picture; the size check above would pass for a square one
    // as well.
    EXPECT_TRUE(row->imageView()->maskLayer());

    // The rows are drawn at the variant's height on the page.
    auto& table = *page_->pageController()->cardTableView();
    // Asked through the controller this time, to see that the presenter's height reaches the
    // table. The result is optional, and the controller has to give a value here.
    EXPECT_EQ(*list->cardTableViewHeightForRowInSection(table, 0, 1, nullptr, 375, list->cardIdentifier()), 60);
}

} // namespace compact_list_variants_test
