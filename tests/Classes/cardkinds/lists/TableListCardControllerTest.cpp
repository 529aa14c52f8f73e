/*
 * Checks how a table list card answers its table view from one configuration: row count, reuse
 * identifier, height, separators and title accessory. A small subclass supplies the configuration
 * and fills itself with artists, and the tests then call the table view methods directly on it.
 */
#include "Classes/Model/PeravoArtist.h"
#include "Classes/Model/VQFDataObjectList.h"
#include "Classes/cardkinds/lists/VQUTableListCardController.h"
#include "Classes/cards/VQFCardContentDataSource.h"
#include "Classes/cards/VQUCardRowSeparatorConfiguration.h"
#include "Classes/cards/VQUCardTableView.h"
#include "Classes/cards/VQUCardTitleConfiguration.h"
#include "Classes/cards/VQUTitleSubtitleCardRow.h"
#include "platform/foundation/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

// A table list card of N artists with a cap, a title or none and single-line separators.
class CappedList : public VQUTableListCardController {
public:
    CappedList(std::shared_ptr<VQFCardContentDataSource> content, int items, std::uint32_t cap, bool disableHeader)
        : VQUTableListCardController(std::move(content)), cap_(cap), disableHeader_(disableHeader) {
        // Called from this constructor because the configuration comes from a virtual method:
        // while the base class is being constructed, the call would not reach the override below.
        // The cap and header flag are initialized before the body, so the override reads valid
        // values.
        configure();
        std::vector<std::shared_ptr<platform::Archivable>> artists;
        for (int i = 0; i < items; ++i)
            artists.push_back(PeravoArtist::initWithAttributes({{"artist_id", platform::Value("A" + std::to_string(i))}},
                                                               std::nullopt, nullptr));
        // With zero items an empty list is still set, which is the case that must not be
        // presented.
        setDataObjectList(VQFDataObjectList::initWithArray(std::move(artists)));
    }

protected:
    // A cap of 0 means no limit. The inset of 30 is a value a test can recognize when it checks
    // which rows had their separator configured.
    void configureListCardController(VQFTableListCardControllerConfiguration& c) override {
        c.cardRowClass = &cardRowClass<VQUTitleSubtitleCardRow>();
        c.rowHeight = 60;
        c.separatorStyle = 1;
        c.separatorInset = {0, 30, 0, 0};
        c.maximumVisibleItems = cap_;
        c.disableHeader = disableHeader_;
    }

private:
    std::uint32_t cap_;
    bool disableHeader_;
};

// A null title leaves the title unset instead of setting an empty one; the separator check depends
// on that.
std::shared_ptr<VQFCardContentDataSource> content(const char* title) {
    auto c = std::make_shared<VQFCardContentDataSource>();
    if (title) c->setTitle(std::string(title));
    return c;
}

} // namespace

TEST(TableListCardControllerTest, CapsRowsAnswersFromTheConfigurationAndSkipsTheFirstSeparatorWithoutATitle) {
    platform::TestEnvironment env;
    auto table = VQUCardTableView::initWithFrame({0, 0, 320, 480});
    struct Case {
        int items;
        std::uint32_t cap;
        long rows;
        bool presented;
    };
    // The row count is the smaller of items and cap, unless the cap is 0: 5 items capped at 3 give
    // 3 rows, 5 with no cap give 5, and 2 under a cap of 3 give 2. No items give no rows, and the
    // card cannot be presented.
    for (const auto& c : std::vector<Case>{{5, 3, 3, true}, {5, 0, 5, true}, {2, 3, 2, true}, {0, 3, 0, false}}) {
        auto list = std::make_shared<CappedList>(content("Title"), c.items, c.cap, false);
        EXPECT_EQ(list->cardTableViewNumberOfRowsInSection(*table, 0, std::nullopt, nullptr), c.rows);
        EXPECT_EQ(list->canBePresented(), c.presented);
        EXPECT_EQ(list->items().size(), static_cast<std::size_t>(c.items)); // all kept for the full list
    }

    auto untitled = std::make_shared<CappedList>(content(nullptr), 3, 0, false);
    // The identifier is the row class name followed by "Identifier".
    EXPECT_EQ(untitled->cardTableViewCardSpecificRowReuseIdentifierInSection(*table, 0, 1, nullptr, nullptr),
              "VQUTitleSubtitleCardRowIdentifier");
    EXPECT_EQ(untitled->cardTableViewHeightForRowInSection(*table, 0, 2, nullptr, 320, nullptr), 60);
    VQUCardRowSeparatorConfiguration first, second;
    // Read before the configure calls, so that it holds the untouched colour to compare with
    // afterwards.
    const auto defaultColor = first.separatorColor;
    untitled->cardTableViewConfigureCardRowSeparator(*table, first, 0, 0, nullptr, nullptr);
    untitled->cardTableViewConfigureCardRowSeparator(*table, second, 0, 1, nullptr, nullptr);
    EXPECT_EQ(first.separatorStyle, 1u);
    EXPECT_EQ(first.separatorColor, defaultColor);
    // Row 1 takes the configured inset, while row 0 of a card without a title keeps its default
    // colour.
    EXPECT_EQ(second.separatorInset, (platform::EdgeInsets{0, 30, 0, 0}));

    // The show-all action: a disclosure and a highlight, unless the header is off.
    VQUCardTitleConfiguration title;
    untitled->cardTableViewConfigureCardTitle(*table, title, nullptr);
    EXPECT_EQ(title.accessoryType(), 1u);
    // This list does have a title, so the missing accessory below comes from the disabled header
    // and not from an absent title.
    auto headerless = std::make_shared<CappedList>(content("T"), 3, 0, true);
    VQUCardTitleConfiguration plain;
    headerless->cardTableViewConfigureCardTitle(*table, plain, nullptr);
    EXPECT_EQ(plain.accessoryType(), 0u);
    EXPECT_EQ(headerless->cardTableViewShouldHighlightCardTitle(*table, nullptr), false);
}
