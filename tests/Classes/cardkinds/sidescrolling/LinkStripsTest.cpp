/*
 * Checks the strips of external links: the small icon strip and the larger playable one. The
 * presenter tests build both kinds on parsed cards and follow a tapped link from the user defaults
 * back into the order of the card's list, then compare sizes, title arrows and autoplay addresses.
 * The page test opens a service page and records the addresses that reach the link-opening hook,
 * from the play button as well as from a tile tap.
 */
#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/Model/VQFDataObjectList.h"
#include "Classes/cardkinds/sidescrolling/VQFPeravoItemsSideScrollingCardContentDataSource.h"
#include "Classes/cardkinds/sidescrolling/VQUExternalLinkSideScrollingCollectionViewCell.h"
#include "Classes/cardkinds/sidescrolling/VQUExternalLinkSideScrollingLargeIconPlayableCollectionViewCell.h"
#include "Classes/cardkinds/sidescrolling/VQUPeravoItemsSideScrollingCardController.h"
#include "Classes/cardkinds/sidescrolling/VQUSideScrollingCollectionViewExternalLinksPlayablePresenter.h"
#include "Classes/cards/ParsedCards.h"
#include "Classes/cards/ServiceCardPage.h"
#include "Classes/cards/VQUCardTitleConfiguration.h"
#include "platform/ui/Label.h"

namespace link_strips_test {

using Links = VQUSideScrollingCollectionViewExternalLinksPresenter;
using Playable = VQUSideScrollingCollectionViewExternalLinksPlayablePresenter;

// Returns the link IDs in the order the card's content holds them now, so a reordering done by a
// presenter shows up here. The list must hold its objects as a vector, or std::get throws, and
// each object has to be a PeravoExternalLink because the cast result is used directly. A link
// without an ID gives an empty string.
std::vector<std::string> linkOrder(const VQFPeravoItemsSideScrollingCardContentDataSource& content) {
    std::vector<std::string> ids;
    for (const auto& object : std::get<std::vector<std::shared_ptr<platform::Archivable>>>(content.items()->dataObjects()))
        ids.push_back(std::dynamic_pointer_cast<PeravoExternalLink>(object)->ID().value_or(""));
    return ids;
}

// Writes a card with the links L1, L2 and L3. An empty name leaves the attribute out altogether,
// which is how the unnamed card in the tap test comes about, and `recentFirst` adds the attribute
// that asks for the last tapped link to lead.
std::string linksCard(const std::string& name, bool recentFirst) {
    return "<card type=\"sidescrolling_external_links_card\"" + (name.empty() ? std::string() : " name=\"" + name + "\"") +
           (recentFirst ? " recent_tap_first=\"true\"" : "") +
           "><data_objects><data_object name=\"links\"><external_links>"
           "<external_link id=\"L1\" title=\"One\" url=\"https://one.example.net/\"/>"
           "<external_link id=\"L2\" title=\"Two\" url=\"https://two.example.net/\"/>"
           "<external_link id=\"L3\" title=\"Three\" url=\"https://three.example.net/\"/>"
           "</external_links></data_object></data_objects></card>";
}

// Gives each presenter test its own platform environment for as long as the test runs.
class LinkStripPresenters : public ::testing::Test {
protected:
    platform::TestEnvironment env_;
};

// A tap is remembered per card; only a card that asks shows the remembered link first when its
// presenter is made again.
TEST_F(LinkStripPresenters, RememberTapsPerCardAndPromoteThemOnlyWhenAsked) {
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    auto parsed =
        parsedCardContents("<page>" + linksCard("first", true) + linksCard("kept", false) + linksCard("", true) + "</page>");
    auto first = parsed.card<VQFPeravoItemsSideScrollingCardContentDataSource>("first");
    auto kept = parsed.card<VQFPeravoItemsSideScrollingCardContentDataSource>("kept");
    auto unnamed = parsed.card<VQFPeravoItemsSideScrollingCardContentDataSource>("");
    ASSERT_TRUE(first && kept && unnamed);

    // Each presenter is a temporary that is gone after its one tap, so what is remembered has to
    // live in the user defaults. Index 2 stores L3 for the first card.
    Links(first, nullptr, nullptr).didTapCell(2);
    Links(kept, nullptr, nullptr).didTapCell(1);
    Links(unnamed, nullptr, nullptr).didTapCell(0);
    // The key is the card type, then "+" and the card's name. A card with no name uses the bare
    // type, so unnamed cards of one type would share a single entry.
    EXPECT_EQ(defaults.stringForKey("sidescrolling_external_links_card+first"), "L3");
    EXPECT_EQ(defaults.stringForKey("sidescrolling_external_links_card+kept"), "L2");
    EXPECT_EQ(defaults.stringForKey("sidescrolling_external_links_card"), "L1");

    // Making the presenter is enough to reorder the card's own list: L3 moves to the front and the
    // other two keep their relative order.
    Links again(first, nullptr, nullptr);
    EXPECT_EQ(linkOrder(*first), (std::vector<std::string>{"L3", "L1", "L2"}));
    // L2 was stored for this card as well, but without the attribute the stored tap is not
    // applied.
    Links keptAgain(kept, nullptr, nullptr);
    EXPECT_EQ(linkOrder(*kept), (std::vector<std::string>{"L1", "L2", "L3"}));
    // An ID that matches no link leaves the list as it stands. L3 still leads because the earlier
    // presenter already moved it within this same content, not because of the stored value.
    defaults.setObject(platform::Value("nowhere"), "sidescrolling_external_links_card+first");
    Links unknown(first, nullptr, nullptr);
    EXPECT_EQ(linkOrder(*first), (std::vector<std::string>{"L3", "L1", "L2"}));
}

TEST_F(LinkStripPresenters, TitlesSizesAndTheAutoplayAddress) {
    auto parsed = parsedCardContents("<page>" + linksCard("a", false) + "</page>");
    auto content = parsed.card<VQFPeravoItemsSideScrollingCardContentDataSource>("a");
    Links small(content, nullptr, nullptr);
    Playable large(content, nullptr, nullptr);
    EXPECT_EQ(small.cellContentSize(), (platform::Size{80, 80}));
    EXPECT_EQ(large.cellContentSize(), (platform::Size{122, 176}));
    EXPECT_FALSE(small.isCardTitleTappable());
    EXPECT_TRUE(large.isCardTitleTappable());
    // One configuration passes through all four calls, so each result also shows that a presenter
    // overwrites what the previous one left. With the arrow on, the small strip sets 2 and the
    // playable one 1; with it off, both go back to 0.
    VQUCardTitleConfiguration title;
    content->setShowTitleArrow(false);
    small.configureCardTitle(title);
    EXPECT_EQ(title.accessoryType(), 0u);
    content->setShowTitleArrow(true);
    small.configureCardTitle(title);
    EXPECT_EQ(title.accessoryType(), 2u);
    large.configureCardTitle(title);
    EXPECT_EQ(title.accessoryType(), 1u);
    content->setShowTitleArrow(false);
    large.configureCardTitle(title);
    EXPECT_EQ(title.accessoryType(), 0u);

    // The parameter is appended and never merged: an address that already says autoplay=0 keeps it
    // and gets autoplay=1 behind it. Text that is not an address, or no address at all, gives no
    // autoplay address.
    struct Case {
        std::optional<std::string> action, autoplay;
    } cases[] = {
        {"https://radio.example.net/live?x=1", "https://radio.example.net/live?x=1&autoplay=1"},
        {"https://radio.example.net/live?autoplay=0", "https://radio.example.net/live?autoplay=0&autoplay=1"},
        {"not a url", std::nullopt},
        {std::nullopt, std::nullopt},
    };
    // The cell is shared by all cases, so the last two also show that an address from an earlier
    // case does not linger.
    auto cell = std::make_shared<VQUExternalLinkSideScrollingLargeIconPlayableCollectionViewCell>(platform::Rect{0, 0, 124, 181});
    for (const auto& c : cases) {
        cell->setActionURLString(c.action);
        EXPECT_EQ(cell->autoplayURLString(), c.autoplay) << c.action.value_or("-");
    }
}

// Adds a record of opened links to the service page. The base is constructed first, and starting
// from the current hooks keeps whatever is installed by then, with openExternalLink alone
// replaced.
class LinkStrips : public ServiceCardPage {
protected:
    LinkStrips() {
        auto hooks = VQUCardPageHooks::current();
        hooks.openExternalLink = [this](const std::shared_ptr<PeravoExternalLink>& link, const auto&) {
            openedLinks_.push_back(link->actionURLString().value_or(""));
            return true;
        };
        VQUCardPageHooks::install(hooks);
    }
    std::vector<std::string> openedLinks_;
};

// On the page: the playable strip's play button opens the address with autoplay and logs the
// tap; a tile tap opens the link as it is; the small strip fills its icons' titles.
TEST_F(LinkStrips, PlayButtonAndTileTapsOpenTheirAddresses) {
    open("sidescrolling_cards_page");
    auto playable = card<VQUPeravoItemsSideScrollingCardController>("strip_links");
    ASSERT_TRUE(playable);
    auto presenter = std::dynamic_pointer_cast<Playable>(playable->presenter());
    ASSERT_TRUE(presenter);
    auto tile = std::make_shared<VQUExternalLinkSideScrollingLargeIconPlayableCollectionViewCell>(platform::Rect{0, 0, 124, 181});
    presenter->configureCollectionViewCell(0, *tile);
    EXPECT_EQ(tile->titleLabel()->text(), "Harbour Radio");
    // Both ways of opening go through the same hook, so the record shows them in call order: the
    // play button with the parameter added, then the tile with the plain address. This address has
    // no query yet, so the parameter starts one with "?" instead of "&".
    tile->handlePlayButton();
    presenter->didTapCell(0);
    EXPECT_EQ(openedLinks_,
              (std::vector<std::string>{"https://radio.example.net/harbour?autoplay=1", "https://radio.example.net/harbour"}));
    EXPECT_TRUE(logged("tap premiumRow https://radio.example.net/harbour"));

    auto small = card<VQUPeravoItemsSideScrollingCardController>("small_links");
    ASSERT_TRUE(small);
    auto smallPresenter = std::dynamic_pointer_cast<Links>(small->presenter());
    ASSERT_TRUE(smallPresenter);
    // The cast would also accept a class derived from Links, so the class name is compared to make
    // sure this is the small strip's own presenter.
    EXPECT_EQ(smallPresenter->className(), Links::kClassName);
    auto icon = std::make_shared<VQUExternalLinkSideScrollingCollectionViewCell>(platform::Rect{0, 0, 82, 85});
    smallPresenter->configureCollectionViewCell(1, *icon);
    EXPECT_EQ(icon->titleLabel()->text(), "Podcast");
}

} // namespace link_strips_test
