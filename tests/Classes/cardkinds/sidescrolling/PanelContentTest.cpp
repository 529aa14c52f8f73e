/*
 * Parses one page of panel cards from XML and checks what each card exposes: its panels with their
 * texts, colours and link, and its height, title and sponsor. The tests take cards by name from a
 * shared page that is parsed afresh on each call, so no test works on another's objects. The last
 * test sends a card through the keyed archiver and back to see which properties survive the trip.
 */
#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/Model/VQFPanel.h"
#include "Classes/cardkinds/sidescrolling/VQFPanelContentDataSource.h"
#include "Classes/cards/ParsedCards.h"
#include "Classes/ui/UIColor+VQF.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <gtest/gtest.h>

namespace {

// Rounds each channel to the nearest of 0 to 255 and leaves alpha out, so two colours that differ
// only in opacity give the same text. A null colour gives "none".
std::string hex(const platform::ColorPtr& color) {
    if (!color) return "none";
    auto c = color->rgba();
    char text[16];
    std::snprintf(text, sizeof text, "%02x%02x%02x", int(c.red * 255 + 0.5), int(c.green * 255 + 0.5), int(c.blue * 255 + 0.5));
    return text;
}

// Two cards break two rules at once: px has a unit in its height and a capital in its data
// object's name, mixed has a negative height and links where panels belong. Checks on them must
// look at height and panels separately.
ParsedCards panelCards() {
    return parsedCardContents(R"(<page>
      <card type="sidescrolling_panel_card" name="promo" title="Promo" panel_height="250"><data_objects>
        <data_object name="sponsor"><external_link id="S" title="Sponsor"/></data_object>
        <data_object name="panels"><panels>
          <panel/>
          <panel title="One" imageURL="http://img/1.png" title_color="#abc" content_color="#336699" bg_color="red">
            dropped <content>Hello </content> between <content>world</content> after
            <external_link id="L1" title="first" url="https://a.example/1"/>
            <external_link id="L2" title="second" url="https://a.example/2"/>
          </panel>
          <panel title="Two" title_color="#336699" bg_color="#FFEEDDCC"><content></content></panel>
        </panels></data_object>
      </data_objects></card>
      <card type="sidescrolling_panel_card" name="px" panel_height="250px"><data_objects>
        <data_object name="Panels"><panels><panel title="ignored"/></panels></data_object>
      </data_objects></card>
      <card type="sidescrolling_panel_card" name="mixed" panel_height="-5"><data_objects>
        <data_object name="panels"><external_links><external_link id="X"/></external_links></data_object>
      </data_objects></card>
      <card type="sidescrolling_panel_card" name="bare"/>
    </page>)");
}

} // namespace

TEST(PanelContentTest, PanelsReadTheirTextsColoursAndLastLink) {
    auto parsed = panelCards();
    auto promo = parsed.card<VQFPanelContentDataSource>("promo");
    ASSERT_TRUE(promo && promo->panels());
    const auto& panels = *promo->panels();
    // The empty first panel counts too, so the titled ones sit at indexes 1 and 2.
    ASSERT_EQ(panels.size(), 3u);

    const VQFPanel& bare = *panels[0];
    EXPECT_FALSE(bare.title() || bare.imageURL() || bare.content() || bare.link());
    EXPECT_EQ(hex(bare.titleColor()), "000000");
    EXPECT_EQ(hex(bare.contentColor()), "ffffff");
    EXPECT_EQ(hex(bare.backgroundColor()), "ffffff");

    const VQFPanel& one = *panels[1];
    EXPECT_EQ(one.title(), "One");
    EXPECT_EQ(one.imageURL(), "http://img/1.png");
    EXPECT_EQ(one.content(), "Hello world");    // text between the children is not content
    EXPECT_EQ(hex(one.titleColor()), "000000"); // "#abc" is no proper hex colour
    EXPECT_EQ(hex(one.contentColor()), "336699");
    EXPECT_EQ(hex(one.backgroundColor()), "ffffff"); // a colour name neither
    ASSERT_TRUE(one.link());
    EXPECT_EQ(one.link()->ID(), "L2");

    const VQFPanel& two = *panels[2];
    EXPECT_EQ(hex(two.titleColor()), "336699");
    EXPECT_EQ(hex(two.backgroundColor()), "ffeedd"); // nine characters pass to the colour reader
    EXPECT_FALSE(two.content());                     // an empty content child adds nothing
}

TEST(PanelContentTest, HeightNamesAndSponsorsFollowTheCardsOwnRules) {
    auto parsed = panelCards();
    auto promo = parsed.card<VQFPanelContentDataSource>("promo");
    EXPECT_EQ(promo->height(), 250);
    EXPECT_FALSE(promo->sponsor()); // a panel card takes no sponsor
    EXPECT_EQ(promo->title(), "Promo");

    auto px = parsed.card<VQFPanelContentDataSource>("px");
    ASSERT_TRUE(px);
    // The whole text has to be a number: "250px" is not cut down to 250.
    EXPECT_FALSE(px->height());
    EXPECT_FALSE(px->panels()); // "Panels" is not "panels"

    auto mixed = parsed.card<VQFPanelContentDataSource>("mixed");
    // A negative height is dropped, neither kept as -5 nor raised to 0.
    EXPECT_FALSE(mixed->height());
    EXPECT_FALSE(mixed->panels()); // a list of other things is no list of panels

    EXPECT_FALSE(parsed.card<VQFPanelContentDataSource>("bare")->height());
}

TEST(PanelContentTest, ARestoredCardKeepsItsTitleButNeitherPanelsNorHeight) {
    // The parsed page is a temporary that is gone after this line, so the returned pointer has to
    // keep the card alive by itself.
    auto promo = panelCards().card<VQFPanelContentDataSource>("promo");
    auto data = platform::KeyedArchiver::archivedData(platform::ArchiveNode(promo));
    auto object = platform::KeyedUnarchiver::unarchiveObject(
        data, {VQFPanelContentDataSource::kClassName, "VQFCardAppearanceDataSource", PeravoExternalLink::kClassName});
    ASSERT_TRUE(object);
    // The unarchiver hands back a general object, so the cast also proves that the concrete card
    // class was restored.
    auto restored = std::dynamic_pointer_cast<VQFPanelContentDataSource>(object.value());
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->title(), "Promo");
    EXPECT_FALSE(restored->panels());
    EXPECT_FALSE(restored->height());
}
