/*
 * Follows side-scrolling cards from page XML down to the tiles on screen. The strip tests give a
 * row a scripted presenter and check its geometry, edge shadow, snapping and cell handling; the
 * carousel test checks the layout that enlarges and lights the centred item. The card tests build
 * a controller for a parsed card and follow its rows, separators, heights and choice of presenter.
 * Some tests replace process-wide state, namely the snapping random source and the presenter
 * factories, which must be in place before the code that uses them runs. The last test pins the
 * base presenter's defaults and aborts.
 */
#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/Model/VQFDataObjectList.h"
#include "Classes/cardkinds/sidescrolling/VQFPeravoItemsSideScrollingCardContentDataSource.h"
#include "Classes/cardkinds/sidescrolling/VQUGenericSideScrollingCollectionViewCell.h"
#include "Classes/cardkinds/sidescrolling/VQUImageCardRow.h"
#include "Classes/cardkinds/sidescrolling/VQUPeravoItemsSideScrollingCardController.h"
#include "Classes/cardkinds/sidescrolling/VQUPeravoItemsSideScrollingCardRow.h"
#include "Classes/cardkinds/sidescrolling/VQUSideScrollingCollectionViewDefaultPresenter.h"
#include "Classes/cards/ParsedCards.h"
#include "Classes/cards/VQUCardTableView.h"
#include "Classes/cards/VQUCardTitleConfiguration.h"
#include "Classes/cards/VQUFeedContentTitleTextCardRow.h"
#include "Classes/cards/VQUPartialItemsCollectionViewLayout.h"
#include "Classes/net/VQUTransitionImageView.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

// A presenter of numbered tiles of one content size; records what the strip asks of it. Its
// cells are generic tiles, or plain collection cells when foreign is set.
class TilePresenter : public VQUSideScrollingCollectionViewDefaultPresenter {
public:
    using VQUSideScrollingCollectionViewDefaultPresenter::VQUSideScrollingCollectionViewDefaultPresenter;
    // Used only while the presenter has no card; with one, the card's own items are counted.
    long count = 10;
    platform::Size contentSize{122, 176};
    bool foreign = false;
    bool tappable = false;
    int registrations = 0;
    // Indexes in the order of the calls. Nothing clears them, so a second reload of the same
    // presenter appends to what is there.
    std::vector<long> shown, configured, tapped;

    std::string logEventBody() const override { return "tilesBody"; }
    std::string logEventTitle() const override { return "tilesTitle"; }
    std::string logEventFooter() const override { return "tilesFooter"; }
    bool isCardTitleTappable() const override { return tappable; }
    platform::Size cellContentSize() const override { return contentSize; }
    long numberOfItems() const override {
        // The strip tests pass a null card and choose their count freely. The card tests pass a
        // real one, and the base class then answers from its items, for example 2 for the two
        // albums of the "plain" card.
        return contentDataSource() ? VQUSideScrollingCollectionViewDefaultPresenter::numberOfItems() : count;
    }
    void registerCollectionViewCellClasses(platform::CollectionView& view) override {
        // Counted because the row should register a presenter's cells once, however often it
        // reloads.
        ++registrations;
        view.registerCellFactory(
            "tile", [](platform::Rect frame) { return std::make_shared<VQUGenericSideScrollingCollectionViewCell>(frame); });
        view.registerCellFactory("foreign",
                                 [](platform::Rect frame) { return std::make_shared<platform::CollectionViewCell>(frame); });
    }
    std::string collectionViewCellReuseIdentifierForIndex(long) override { return foreign ? "foreign" : "tile"; }
    void configureCollectionViewCell(long index, platform::CollectionViewCell& cell) override {
        configured.push_back(index);
        // A plain collection cell has no title label, so the cast fails for it and only the index
        // is recorded.
        if (auto* tile = dynamic_cast<VQUGenericSideScrollingCollectionViewCell*>(&cell))
            tile->titleLabel()->setText("Tile " + std::to_string(index));
    }
    void didShowCell(long index) override { shown.push_back(index); }
    void didTapCell(long index) override { tapped.push_back(index); }
};

std::shared_ptr<TilePresenter> tilePresenter() { return std::make_shared<TilePresenter>(nullptr, nullptr, nullptr); }

class SideScrollingStrip : public ::testing::Test {
protected:
    // Runs before each strip test. The row is 191 high, the full height for the default 122 by 176
    // tile content, so tiles are laid out uncut.
    SideScrollingStrip() {
        window_->setRootViewController(std::make_shared<platform::ViewController>());
        window_->makeKeyAndVisible();
        row_->setFrame({0, 0, 320, 191});
    }
    // Scripted draws for the snap nudge, in order.
    void draws(std::deque<unsigned> numbers) {
        // The queue sits behind a shared pointer so that copies of the callable draw from one
        // sequence, and so that the non-mutable lambda can still pop from it.
        auto shared = std::make_shared<std::deque<unsigned>>(std::move(numbers));
        VQUPeravoItemsSideScrollingCardRow::setRandomSourceForTesting([shared] {
            // Once the script runs out, 1 is drawn, the number that leaves a snap exactly on the
            // tile edge in the throws below.
            const unsigned next = shared->empty() ? 1 : shared->front();
            if (!shared->empty()) shared->pop_front();
            return next;
        });
    }
    // The order matters: the presenter has to be set before the reload asks it for tiles, and the
    // layout pass then creates the visible cells. Without that pass a test would find no cells to
    // look at.
    void show(const std::shared_ptr<TilePresenter>& presenter) {
        row_->setPresenter(presenter);
        row_->reloadItems();
        row_->layoutIfNeeded();
    }

    // Declared first, so it is built before the window and the row and destroyed after them.
    platform::TestEnvironment env_;
    std::shared_ptr<platform::Window> window_ = std::make_shared<platform::Window>(platform::Rect{0, 0, 320, 568});
    std::shared_ptr<VQUPeravoItemsSideScrollingCardRow> row_ =
        VQUCardRow::create<VQUPeravoItemsSideScrollingCardRow>(VQUPeravoItemsSideScrollingCardRow::kClassName);
};

TEST_F(SideScrollingStrip, TileRowAndShadowGeometryFollowTheContentSize) {
    // A tile adds 2 to the content's width and 5 to its height: 122 + 2 = 124 and 176 + 5 = 181.
    EXPECT_EQ(VQUInnerCardCollectionViewCell::cellSizeWithCellContentSize({122, 176}), (platform::Size{124, 181}));
    EXPECT_DOUBLE_EQ(VQUPeravoItemsSideScrollingCardRow::estimatedHeight(), 191);
    // A row is 10 higher than its tile, so the content height grows by 15 in all: 176 gives 191,
    // 208 gives 223 and 80 gives 95.
    EXPECT_DOUBLE_EQ(VQUPeravoItemsSideScrollingCardRow::rowHeightForCellContentSize({122, 208}), 223);
    EXPECT_DOUBLE_EQ(VQUPeravoItemsSideScrollingCardRow::rowHeightForCellContentSize({80, 80}), 95);
    auto presenter = tilePresenter();
    show(presenter);
    // The shadow is 22 wide and lies against the right edge, 320 - 22 = 298. It shares the tiles'
    // top and height.
    EXPECT_EQ(row_->imgViewShadow()->frame(), (platform::Rect{298, 6, 22, 181}));
    auto first = row_->collectionView()->cellForItemAtIndexPath({0, 0});
    ASSERT_TRUE(first);
    EXPECT_EQ(first->frame(), (platform::Rect{5, 6, 124, 181}));
    // The snapping pitch is the tile width plus a gap of 4, 124 + 4 = 128. The leading margin of 5
    // is not part of it.
    EXPECT_DOUBLE_EQ(row_->separation(), 128);
    auto tile = std::dynamic_pointer_cast<VQUGenericSideScrollingCollectionViewCell>(first);
    // The tile's own subviews get their frames in its layout pass, so this comes before the frame
    // checks.
    tile->layoutIfNeeded();
    EXPECT_EQ(tile->cellContentView()->frame(), (platform::Rect{1, 1, 122, 176}));
    // The image is a square as wide as the content, 122 by 122, and the title starts 6 below it at
    // 128.
    EXPECT_EQ(tile->itemImageView()->frame(), (platform::Rect{0, 0, 122, 122}));
    EXPECT_DOUBLE_EQ(tile->titleLabel()->frame().y(), 128);
}

TEST_F(SideScrollingStrip, ShadowShowsFromThreeTilesAndFadesOverTheLastPoints) {
    auto presenter = tilePresenter();
    // The same presenter is shown again with another count, so the shadow has to be worked out
    // anew on each reload, in both directions.
    for (long count : {0L, 1L, 2L, 3L}) {
        presenter->count = count;
        show(presenter);
        EXPECT_EQ(row_->imgViewShadow()->isHidden(), count < 3) << count;
    }
    presenter->count = 10;
    show(presenter);
    auto& strip = *row_->collectionView();
    // The largest offset the strip can scroll to; the throws below it are given as points left
    // before this end.
    const double end = strip.contentSize().width - strip.bounds().width();
    // Alpha is the distance left divided by the shadow's width of 22, held at 1 beyond that: 11 /
    // 22 = 0.5, 0 at the very end, and 1 for 100. No layout pass is made in between, so the fade
    // follows the offset change itself.
    for (auto [left, alpha] : std::vector<std::pair<double, double>>{{11, 0.5}, {0, 0}, {22, 1}, {100, 1}}) {
        strip.setContentOffset({end - left, 0});
        EXPECT_DOUBLE_EQ(row_->imgViewShadow()->alpha(), alpha) << left;
    }
}

TEST_F(SideScrollingStrip, ThrowsSnapToTileEdgesByVelocityAndRemainder) {
    auto presenter = tilePresenter();
    presenter->count = 60;
    show(presenter);
    ASSERT_DOUBLE_EQ(row_->separation(), 128);
    struct Throw {
        double target, velocity;
        std::deque<unsigned> draws;
        double landing;
    };
    // Edges are multiples of 128. 260 is 4 past 256 and falls back to it. 330 is 74 past 256 and
    // goes on to 384, or with a draw of 3 stops 18 short at 366. 500 is only 12 short of 512: at
    // rest it stays put, while a forward throw takes it to the edge. 200 is 72 past 128 and lands
    // on 256.
    for (const auto& t : std::vector<Throw>{{260, -1, {}, 256},
                                            {330, 0, {1}, 384},
                                            {330, 0, {3}, 366},
                                            {500, 0, {}, 500},
                                            {500, 1, {}, 512},
                                            {200, 1, {1}, 256}}) {
        // The third throw is nudged, and that is remembered across strips. The reset keeps one
        // throw's outcome out of the next, and the script is set after it.
        VQUPeravoItemsSideScrollingCardRow::resetForTesting();
        draws(t.draws);
        platform::Point target{t.target, 0};
        // The target goes in as the proposed offset and is changed in place, so a fresh point is
        // needed for each throw.
        row_->scrollViewWillEndDragging(*row_->collectionView(), {t.velocity, 0}, target);
        EXPECT_DOUBLE_EQ(target.x, t.landing) << t.target << " at " << t.velocity;
    }
}

TEST_F(SideScrollingStrip, AThrowThatReachesTheEndIsNotSnapped) {
    auto presenter = tilePresenter();
    presenter->count = 5;
    show(presenter);
    const double contentWidth = row_->collectionView()->contentSize().width;
    // One point beyond the largest offset, contentWidth - 320, so the throw would run into the end
    // of the strip.
    platform::Point target{contentWidth - 320 + 1, 0};
    const auto proposed = target;
    // Even a backward velocity, which pulled 260 back to 256 above, must not move this target;
    // otherwise the last tile could not be brought fully into view.
    row_->scrollViewWillEndDragging(*row_->collectionView(), {-1, 0}, target);
    EXPECT_EQ(target, proposed);
}

TEST_F(SideScrollingStrip, ASecondNudgedRightSnapInARowLandsExactly) {
    auto presenter = tilePresenter();
    presenter->count = 60;
    show(presenter);
    // One zero more than the two snaps, so that the fallback draw of 1 is not what makes the
    // second landing exact.
    draws({0, 0, 0});
    platform::Point first{330, 0};
    row_->setStaticOffset(first);
    EXPECT_DOUBLE_EQ(first.x, 366);
    EXPECT_TRUE(VQUPeravoItemsSideScrollingCardRow::lastRightSnapWasNudged());
    // Another strip: the flag is the process's.
    auto other = VQUCardRow::create<VQUPeravoItemsSideScrollingCardRow>(VQUPeravoItemsSideScrollingCardRow::kClassName);
    // This strip has no presenter to give it a pitch, so the tile width is set by hand: 124 + 4 =
    // 128 again.
    other->setCellWidth(124);
    // 842 is 6 * 128 + 74, the same remainder as 330, and it meets the same draw of 0. Only the
    // remembered nudge differs, so it lands on 7 * 128 = 896 and not 18 short at 878.
    platform::Point second{842, 0};
    other->setStaticOffset(second);
    EXPECT_DOUBLE_EQ(second.x, 896);
    // The exact landing clears the flag, so a later right snap may be nudged again.
    EXPECT_FALSE(VQUPeravoItemsSideScrollingCardRow::lastRightSnapWasNudged());
}

TEST_F(SideScrollingStrip, CellsComeFromThePresenterRegisteredOncePerPresenter) {
    auto presenter = tilePresenter();
    show(presenter);
    // Tiles start at 5, 133 and 261; a fourth would start at 389, outside the 320 wide strip, and
    // is not asked for.
    EXPECT_EQ(presenter->configured, (std::vector<long>{0, 1, 2}));
    EXPECT_EQ(presenter->shown, presenter->configured);
    show(presenter);
    // Showing the same presenter twice goes through setPresenter() twice, yet its cells are
    // registered only the first time.
    EXPECT_EQ(presenter->registrations, 1);
    auto tile = std::dynamic_pointer_cast<VQUInnerCardCollectionViewCell>(row_->collectionView()->cellForItemAtIndexPath({0, 1}));
    EXPECT_EQ(tile->presenter(), presenter);
    row_->collectionView()->selectItemByUser({0, 1});
    EXPECT_EQ(presenter->tapped, std::vector<long>{1});
    // The tap is passed on and the selection is then dropped, so the tile does not stay selected.
    EXPECT_TRUE(row_->collectionView()->indexPathsForSelectedItems().empty());

    // A new presenter with wider tiles registers its cells and snaps at its own pitch.
    auto wide = tilePresenter();
    // Set before show(), because the reuse identifier is read while the cells are being made.
    wide->foreign = true;
    wide->contentSize = {200, 176};
    show(wide);
    EXPECT_EQ(wide->registrations, 1);
    // The row leaves a cell that is no inner card cell unconfigured but still reports it as shown.
    // Tiles of 202 start at 5 and 211, so just two are visible.
    EXPECT_TRUE(wide->configured.empty());
    EXPECT_EQ(wide->shown, (std::vector<long>{0, 1}));
    EXPECT_DOUBLE_EQ(row_->cellWidth(), 202);
    EXPECT_DOUBLE_EQ(row_->separation(), 206);
}

TEST_F(SideScrollingStrip, TheCarouselScalesFadesAndLightsTheCentreAndPagesWholeItems) {
    struct HaloCell : platform::CollectionViewCell, VQUPartialItemsHaloCell {
        using platform::CollectionViewCell::CollectionViewCell;
        platform::ViewPtr halo = std::make_shared<platform::View>();
        platform::ViewPtr haloView() override { return halo; }
    };
    struct Carousel : platform::CollectionView, VQUPartialItemsCollectionViewOffsets {
        using platform::CollectionView::CollectionView;
        // One page is 100 wide, the same as an item, and offsets are rounded to the nearest page.
        // The layout relies on the collection view for this conversion in both directions.
        long indexFromContentOffsetX(double x) const override { return long(std::lround(x / 100)); }
        double contentOffsetXFromIndex(long index) const override { return double(index) * 100; }
    };
    struct Items : platform::CollectionViewDataSource {
        long numberOfItemsInSection(platform::CollectionView&, long) override { return 10; }
        platform::CollectionViewCellPtr cellForItemAtIndexPath(platform::CollectionView& view,
                                                               const platform::IndexPath& ip) override {
            return view.dequeueReusableCellWithReuseIdentifier("halo", ip);
        }
    };
    auto layout = std::make_shared<VQUPartialItemsCollectionViewLayout>();
    layout->setScrollDirection(platform::CollectionViewScrollDirection::Horizontal);
    // Without spacing, item n starts at n * 100, which keeps the offsets and centres below easy to
    // follow.
    layout->setMinimumLineSpacing(0);
    layout->setItemSize({100, 100});
    auto carousel = std::make_shared<Carousel>(platform::Rect{0, 0, 300, 100}, layout);
    auto items = std::make_shared<Items>();
    carousel->setDataSource(items);
    carousel->registerCellFactory("halo", [](platform::Rect frame) { return std::make_shared<HaloCell>(frame); });
    carousel->layoutIfNeeded();
    carousel->layoutIfNeeded(); // the second pass finds the cells for their halos

    auto centre = layout->layoutAttributesForElementsInRect({100, 0, 100, 100}).at(0); // centre x 150 of 150
    EXPECT_DOUBLE_EQ(centre.scale, 1);
    EXPECT_DOUBLE_EQ(centre.alpha, 1);
    // The frame's centre x is 50, which is 25 away from the 75 passed in. That is half of the
    // item's half width, and it halves the halo, takes 1/12 off the scale and 0.15 off the alpha.
    platform::CollectionViewLayoutAttributes halfway{{0, 0}, {0, 0, 100, 100}};
    auto cell = std::make_shared<HaloCell>(platform::Rect{});
    layout->modifyLayoutAttributes(halfway, cell.get(), 75);
    EXPECT_DOUBLE_EQ(halfway.scale, 11.0 / 12.0);
    EXPECT_DOUBLE_EQ(halfway.alpha, 0.85);
    EXPECT_DOUBLE_EQ(cell->halo->alpha(), 0.5);
    auto shownCentre = std::dynamic_pointer_cast<HaloCell>(carousel->cellForItemAtIndexPath({0, 1}));
    ASSERT_TRUE(shownCentre);
    // The real cell in the middle, item 1, has its halo fully lit by the layout passes alone.
    EXPECT_DOUBLE_EQ(shownCentre->halo->alpha(), 1);
    // 260 rounds to page 3 and so to 300, whatever the velocity, and the proposed y of 40 becomes
    // 0.
    for (double velocity : {-3.0, 0.0, 5.0})
        EXPECT_EQ(layout->targetContentOffsetForProposedContentOffset({260, 40}, {velocity, 0}), (platform::Point{300, 0}));
}

// Cards of the side-scrolling kinds parsed from page XML.
ParsedCards sideScrollingCards() {
    // Each card varies what the tests look at: "masthead" has a number to show that is not numeric
    // and a content title, "flat_masthead" an image of height 0, "links" a variant and three links
    // but no title, and the last two have no data at all.
    return parsedCardContents(R"(<page>
      <card type="albums" name="plain" title="Albums">
        <data_objects><data_object name="albums"><album_list total_count="2"><albums>
          <album album_id="AL1" album_name="One"/><album album_id="AL2" album_name="Two"/>
        </albums></album_list></data_object></data_objects>
      </card>
      <card type="custom_sidescrolling_tracks_card" name="masthead" num_items_to_display="abc" content_title="More">
        <data_objects>
          <data_object name="minimasthead"><external_link title="M" image_width="320" image_height="80"/></data_object>
          <data_object name="tracks"><track_list total_count="1"><tracks><track track_id="T1" track_name="A"/></tracks></track_list></data_object>
        </data_objects>
      </card>
      <card type="custom_sidescrolling_artists_card" name="flat_masthead">
        <data_objects><data_object name="minimasthead"><external_link title="M" image_width="320" image_height="0"/></data_object></data_objects>
      </card>
      <card type="sidescrolling_external_links_card" name="links" type_variant="large_icon_playable" recent_tap_first="true">
        <data_objects><data_object name="links"><external_links>
          <external_link id="L1" title="One"/><external_link id="L2" title="Two"/><external_link id="L3" title="Three"/>
        </external_links></data_object></data_objects>
      </card>
      <card type="sidescrolling_external_links_card" name="plain_links" type_variant="small"/>
      <card type="sidescrolling_items_card" name="items"/>
    </page>)");
}

// Expects a card whose items are external links. A card without items must not be passed in, since
// the list is read unchecked, and std::get throws if the list holds another kind of objects.
std::vector<std::string> linkIDs(const VQFPeravoItemsSideScrollingCardContentDataSource& content) {
    std::vector<std::string> ids;
    for (const auto& object : std::get<std::vector<std::shared_ptr<platform::Archivable>>>(content.items()->dataObjects()))
        ids.push_back(std::dynamic_pointer_cast<PeravoExternalLink>(object)->ID().value_or(""));
    return ids;
}

TEST(SideScrollingCardContent, ReadsItemsLinksMastheadsAndTheNumberToShow) {
    auto parsed = sideScrollingCards();
    auto plain = parsed.card<VQFPeravoItemsSideScrollingCardContentDataSource>("plain");
    ASSERT_TRUE(plain && plain->items());
    EXPECT_EQ(plain->items()->totalCount(), 2u);
    // 7 is the answer when the attribute is absent; text that is no number, such as "abc", gives 0
    // instead.
    EXPECT_EQ(plain->numberOfItemsToDisplay(), 7);
    EXPECT_FALSE(plain->recentTapFirst());
    auto masthead = parsed.card<VQFPeravoItemsSideScrollingCardContentDataSource>("masthead");
    EXPECT_EQ(masthead->numberOfItemsToDisplay(), 0);
    ASSERT_TRUE(masthead->miniMastHead());
    auto links = parsed.card<VQFPeravoItemsSideScrollingCardContentDataSource>("links");
    EXPECT_TRUE(links->recentTapFirst());
    EXPECT_EQ(linkIDs(*links), (std::vector<std::string>{"L1", "L2", "L3"}));
    // Promoting the link that is already first, or an unknown ID, must leave the same list in
    // place.
    const auto before = links->items();
    links->promoteExternalLinkWithID("L1");
    links->promoteExternalLinkWithID("nope");
    EXPECT_EQ(links->items(), before);
    // The promoted link moves to the front and the others keep their order: L1, L2, L3 becomes L3,
    // L1, L2.
    links->promoteExternalLinkWithID("L3");
    EXPECT_EQ(linkIDs(*links), (std::vector<std::string>{"L3", "L1", "L2"}));
}

class SideScrollingCard : public ::testing::Test {
protected:
    SideScrollingCard() {
        // The factory captures the fixture to count in made_, so it is usable only while that
        // fixture lives. Each test builds a new fixture, whose constructor registers the factory
        // again.
        VQUSideScrollingCollectionViewDefaultPresenter::registerPresenterClass(
            "VQUSideScrollingCollectionViewPeravoItemsPresenter",
            [this](const auto& content, const auto& controller, const auto& page) {
                auto made = std::make_shared<TilePresenter>(content, controller, page);
                made->tappable = true;
                ++made_;
                return made;
            });
        VQUSideScrollingCollectionViewDefaultPresenter::registerPresenterClass(
            "VQUSideScrollingCollectionViewExternalLinksPlayablePresenter",
            [](const auto& content, const auto& controller, const auto& page) {
                auto made = std::make_shared<TilePresenter>(content, controller, page);
                // Smaller content than the default, so that a row height shows which presenter was
                // used.
                made->contentSize = {80, 80};
                return made;
            });
    }
    // Makes a new controller on each call, and with it a new presenter when one is asked for. Keep
    // the result in a variable where two calls have to meet the same presenter.
    std::shared_ptr<VQUPeravoItemsSideScrollingCardController> controller(const std::string& name) {
        return std::make_shared<VQUPeravoItemsSideScrollingCardController>(parsed_.cards.at(name));
    }
    platform::TestEnvironment env_;
    ParsedCards parsed_ = sideScrollingCards();
    std::shared_ptr<VQUCardTableView> table_ = VQUCardTableView::initWithFrame({0, 0, 320, 480});
    int made_ = 0;
};

TEST_F(SideScrollingCard, RowsFollowTheMastheadAndContentTitle) {
    struct Case {
        std::string card;
        // rows is the expected number of rows, strip the index of the side-scrolling one among
        // them.
        long rows, strip;
        std::vector<std::string> classes;
    };
    // A masthead puts an image row above the strip, and a content title puts a text row below it,
    // so "masthead" has 3 rows with the strip at 1. An image of height 0 makes no row, and the
    // strip stays at 0.
    for (const auto& c : std::vector<Case>{
             {"plain", 1, 0, {VQUPeravoItemsSideScrollingCardRow::kClassName}},
             {"masthead",
              3,
              1,
              {VQUImageCardRow::kClassName, "VQUPeravoItemsSideScrollingCardRow", "VQUFeedContentTitleTextCardRow"}},
             {"flat_masthead", 1, 0, {VQUPeravoItemsSideScrollingCardRow::kClassName}}}) {
        auto card = controller(c.card);
        EXPECT_EQ(card->cardTableViewNumberOfRowsInSection(*table_, 0, std::nullopt, nullptr), c.rows) << c.card;
        EXPECT_EQ(card->sideScrollingRowIndex(), c.strip) << c.card;
        for (long row = 0; row < c.rows; ++row)
            EXPECT_EQ(card->cardTableViewCardRowClassInSection(*table_, 0, row, nullptr, nullptr)->name,
                      c.classes[std::size_t(row)]);
        EXPECT_EQ(card->cardTableViewCardSpecificRowReuseIdentifierInSection(*table_, 0, c.strip, nullptr, nullptr),
                  std::optional<std::string>("VQUPeravoItemsSideScrollingCardRow"));
    }
    auto masthead = controller("masthead");
    // The 320 by 80 image fills the table's width of 320 unscaled, so its row is 80 high; the
    // strip below has the default 191.
    EXPECT_DOUBLE_EQ(*masthead->cardTableViewHeightForRowInSection(*table_, 0, 0, nullptr, 320, nullptr), 80);
    EXPECT_DOUBLE_EQ(*masthead->cardTableViewHeightForRowInSection(*table_, 0, 1, nullptr, 320, nullptr), 191);
}

TEST_F(SideScrollingCard, SeparatorsUnderTheTitledStripAndTheContentTitleOnly) {
    auto separatorStyle = [&](const std::string& name, long row) {
        VQUCardRowSeparatorConfiguration separator;
        // A value that is not expected anywhere below, so that a 0 or 1 afterwards proves the
        // controller wrote the style.
        separator.separatorStyle = 7;
        controller(name)->cardTableViewConfigureCardRowSeparator(*table_, separator, 0, row, nullptr, nullptr);
        return separator.separatorStyle;
    };
    EXPECT_EQ(separatorStyle("plain", 0), 1u);
    EXPECT_EQ(separatorStyle("links", 0), 0u); // untitled
    EXPECT_EQ(separatorStyle("masthead", 0), 0u);
    EXPECT_EQ(separatorStyle("masthead", 1), 0u); // under a masthead
    EXPECT_EQ(separatorStyle("masthead", 2), 1u);
}

TEST_F(SideScrollingCard, PresentersByTypeAndVariantMadeOnceAndItemsByRow) {
    // For type 54 the variant decides between two presenters; the variant "small" gets the general
    // one for links.
    EXPECT_EQ(VQUPeravoItemsSideScrollingCardController::presenterClassNameForCardType(54, "large_icon_playable"),
              "VQUSideScrollingCollectionViewExternalLinksPlayablePresenter");
    EXPECT_EQ(VQUPeravoItemsSideScrollingCardController::presenterClassNameForCardType(54, "small"),
              "VQUSideScrollingCollectionViewExternalLinksPresenter");
    EXPECT_EQ(VQUPeravoItemsSideScrollingCardController::presenterClassNameForCardType(55, std::nullopt),
              "VQUSideScrollingCollectionViewItemsPresenter");
    // A type that has no side-scrolling presenter gives an empty name, not an abort.
    EXPECT_EQ(VQUPeravoItemsSideScrollingCardController::presenterClassNameForCardType(7, std::nullopt), "");

    auto plain = controller("plain");
    auto presenter = plain->presenter();
    ASSERT_TRUE(presenter);
    // The controller makes its presenter on first use and keeps it, as the single factory call
    // shows.
    EXPECT_EQ(plain->presenter(), presenter);
    EXPECT_EQ(made_, 1);
    EXPECT_EQ(presenter->contentDataSource(), plain->contentDataSource());
    // The playable variant's 80 by 80 content gives 80 + 15 = 95, so the height comes from the
    // presenter the variant selected.
    EXPECT_DOUBLE_EQ(*controller("links")->cardTableViewHeightForRowInSection(*table_, 0, 0, nullptr, 320, nullptr), 95);
    ASSERT_TRUE(controller("plain_links")->presenter());
    // The fixture registers no factory for this name, so this is not one of its tile presenters.
    EXPECT_EQ(controller("plain_links")->presenter()->className(), "VQUSideScrollingCollectionViewExternalLinksPresenter");
    ASSERT_TRUE(controller("items")->presenter());
    EXPECT_EQ(controller("items")->presenter()->className(), "VQUSideScrollingCollectionViewItemsPresenter");

    // Rows here are item indexes. The card has two albums, so 0 and 1 have an item, while -1 and 2
    // give nothing.
    EXPECT_TRUE(plain->itemForRow(0));
    EXPECT_TRUE(plain->logGAEventItemForRow(1));
    EXPECT_FALSE(plain->itemForRow(-1));
    EXPECT_FALSE(plain->itemForRow(2));
    EXPECT_FALSE(controller("links")->logGAEventItemForRow(0)); // a link is not a catalogue item
}

TEST_F(SideScrollingCard, ThePreparedStripShowsThePresentersTilesAndTheTitleUsesIt) {
    auto plain = controller("plain");
    auto row = VQUCardRow::create<VQUPeravoItemsSideScrollingCardRow>(VQUPeravoItemsSideScrollingCardRow::kClassName);
    row->setFrame({0, 0, 320, 191});
    // Preparing the row hands it the controller's presenter and card type; the layout pass after
    // it builds the tiles.
    plain->cardTableViewPrepareCardRow(*table_, *row, 0, 0, nullptr, nullptr);
    row->layoutIfNeeded();
    EXPECT_EQ(row->presenter(), plain->presenter());
    EXPECT_EQ(row->cardType(), 15u);
    // Two albums, not the tile presenter's own count of 10, because this presenter was made with a
    // card.
    EXPECT_EQ(row->collectionView()->numberOfItemsInSection(0), 2);
    VQUCardTitleConfiguration title;
    plain->cardTableViewConfigureCardTitle(*table_, title, nullptr);
    EXPECT_EQ(title.titleText(), "Albums");
    // The fixture's presenter says its title is tappable, which brings the accessory and the
    // highlight.
    EXPECT_EQ(title.accessoryType(), 1u);
    EXPECT_EQ(plain->cardTableViewShouldHighlightCardTitle(*table_, nullptr), std::optional<bool>(true));
}

TEST(SideScrollingPresenterBase, AnswersDefaultsWithoutItsCardAndEndsOnMissingOverrides) {
    auto content = std::make_shared<VQFPeravoItemsSideScrollingCardContentDataSource>();
    content->setTitle("Kept");
    VQUSideScrollingCollectionViewDefaultPresenter presenter(content, nullptr, nullptr);
    VQUCardTitleConfiguration title;
    // Set beforehand to show that an untappable title does not overwrite it.
    title.setAccessoryType(2);
    presenter.configureCardTitle(title);
    EXPECT_EQ(title.titleText(), "Kept");
    EXPECT_EQ(title.accessoryType(), 2u); // not tappable: left alone
    EXPECT_EQ(presenter.numberOfItems(), 0);
    // The presenter does not keep its card alive. Once this last owner lets go, the title turns
    // empty, while the tile size does not depend on the card.
    content.reset();
    presenter.configureCardTitle(title);
    EXPECT_EQ(title.titleText(), "");
    EXPECT_FALSE(presenter.showCompleteListDestinationString());
    EXPECT_EQ(presenter.cellContentSize(), (platform::Size{122, 176}));

    // In this style the child process runs the test again from its start, so the lines above are
    // repeated there before each expected abort.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH((void)presenter.logEventBody(), "Subclass should override this property\\.");
    EXPECT_DEATH(presenter.didTapCell(0), "Subclass should override this function\\.");
    // This message has no full stop; the newline in the pattern makes sure that it ends right
    // after the word.
    EXPECT_DEATH((void)presenter.collectionViewCellReuseIdentifierForIndex(0), "Subclass should override this function\n");
}

} // namespace
