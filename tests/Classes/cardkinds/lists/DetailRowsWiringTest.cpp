/*
 * Checks that list cards, on a page loaded from the service, resolve their artist, track and video
 * items to the detail row classes and give those rows a height.
 */
#include "Classes/cardkinds/lists/VQUDefaultDetailArtistCardRow.h"
#include "Classes/cardkinds/lists/VQUDefaultDetailTrackCardRow.h"
#include "Classes/cardkinds/lists/VQUDefaultDetailVideoCardRow.h"
#include "Classes/cardkinds/lists/VQUListCardController.h"
#include "Classes/cards/ServiceCardPage.h"
#include "Classes/cards/VQUCardTableView.h"

#include <gtest/gtest.h>

class DetailRowsWiring : public ServiceCardPage {};

// The list cards find the artist, track and video detail rows by name, as the launch installs them.
TEST_F(DetailRowsWiring, ListCardsShowArtistsTracksAndVideosInTheirDetailRows) {
    open("list_cards_page");
    auto& table = *page_->pageController()->cardTableView();
    struct Case {
        std::string card, rowClass;
        long row;
    };
    // The custom items card has its mini masthead at row 0, so its artist and track are at rows 1
    // and 2, while the videos card starts with an item.
    const Case cases[] = {
        {"videos", VQUDefaultDetailVideoCardRow::kClassName, 0},
        {"custom_items", VQUDefaultDetailArtistCardRow::kClassName, 1},
        {"custom_items", VQUDefaultDetailTrackCardRow::kClassName, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.card);
        auto list = card<VQUListCardController>(c.card);
        ASSERT_TRUE(list);
        const auto* kind = list->cardTableViewCardRowClassInSection(table, 0, c.row, nullptr, list->cardIdentifier());
        ASSERT_TRUE(kind);
        EXPECT_EQ(kind->name, c.rowClass);
        // Any positive height will do: what matters is that the class found by name can also be
        // measured at a width of 320.
        EXPECT_GT(*list->cardTableViewHeightForRowInSection(table, 0, c.row, nullptr, 320, list->cardIdentifier()), 0);
    }
}
