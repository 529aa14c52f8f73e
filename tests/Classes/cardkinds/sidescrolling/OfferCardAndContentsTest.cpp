/*
 * Checks the offer card, which shows one row for a premium link, and the contents of the
 * broadcast, web view and custom cards. One XML page supplies both halves, with a full and a
 * sparse variant of each kind. The offer tests drive a controller through the calls a card table
 * makes (choose the row class, make the row, prepare it, select it) and record events and opened
 * links. The content tests read parsed values, then archive and restore them to see what survives.
 */
#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/Model/PeravoWebSite.h"
#include "Classes/cardkinds/feed/VQFBroadcastCardContentDataSource.h"
#include "Classes/cardkinds/feed/VQFCustomCardContentDataSource.h"
#include "Classes/cardkinds/pages/VQFWebViewCardContentDataSource.h"
#include "Classes/cardkinds/sidescrolling/VQFPremiumRowsContentDataSource.h"
#include "Classes/cardkinds/sidescrolling/VQUBroadcastOfferCardRow.h"
#include "Classes/cardkinds/sidescrolling/VQUOfferCardController.h"
#include "Classes/cards/ParsedCards.h"
#include "Classes/cards/PeravoBrowserContent.h"
#include "Classes/cards/VQUCardPageHooks.h"
#include "Classes/cards/VQUCardTableView.h"
#include "Classes/cards/VQUUiEventRecorder.h"
#include "Classes/ui/VQUIAppearanceFactory.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/Label.h"

#include <gtest/gtest.h>

namespace {

// The sparse cards are as important as the full ones: `untitled` has a link but no address or card
// title, `empty` and `silent` have no objects, and `web_flat` and `custom_plain` lack the
// attribute their counterparts carry. The link of `custom` sits under an arbitrary data object
// name, which must not stop it from being found.
ParsedCards offerAndContentCards() {
    return parsedCardContents(R"(<page>
      <card type="offer" name="offer" title="For you"><data_objects><data_object name="o">
        <external_link id="O1" title="Go &lt;b&gt;ad-free&lt;/b&gt;" subtitle="A month" url="https://offers.example.net/adfree"/>
      </data_object></data_objects></card>
      <card type="offer" name="untitled" title=""><data_objects><data_object name="o">
        <external_link id="O2" title="No action"/>
      </data_object></data_objects></card>
      <card type="offer" name="empty"/>
      <card type="broadcast" name="radio" title="Radio"><data_objects><data_object name="station">
        <station station_id="S1" title="Harbour FM" subtitle="All day"/>
      </data_object></data_objects></card>
      <card type="broadcast" name="silent" title="Radio"/>
      <card type="webview" name="web" height="120"><data_objects><data_object name="c">
        <browser_content html="&lt;p&gt;Hi&lt;/p&gt;"/>
      </data_object></data_objects></card>
      <card type="webview" name="web_flat"/>
      <card type="custom_image_top" name="custom" type_variant="centered_no_line"><data_objects><data_object name="any_name">
        <external_link title="Top" url="https://x.example.net/"/>
      </data_object></data_objects></card>
      <card type="custom_image_right" name="custom_plain"/>
    </page>)");
}

// Archives a content object and reads it back as the same type. The unarchiver is given the
// classes it may create: the content's own, the objects it can hold and the card appearance. An
// object of a further class added to a content would have to be listed here too. A failed restore
// is reported and gives null, since gtest's fatal ASSERT macros cannot be used in a function that
// returns a value.
template <typename T>
std::shared_ptr<T> archivedAndRestored(const std::shared_ptr<T>& content) {
    auto data = platform::KeyedArchiver::archivedData(platform::ArchiveNode(content));
    auto object = platform::KeyedUnarchiver::unarchiveObject(data, {T::kClassName, PeravoExternalLink::kClassName,
                                                                    PeravoWebSite::kClassName, PeravoBrowserContent::kClassName,
                                                                    "VQFCardAppearanceDataSource"});
    EXPECT_TRUE(object);
    return object ? std::dynamic_pointer_cast<T>(object.value()) : nullptr;
}

// Records events as "impression element" and opened links by their address. Members are
// constructed in the order they are declared and before the constructor body runs, so the
// environment exists before the cards are parsed and both vectors are ready when the sink and the
// hook start to refer to them.
class OfferCard : public ::testing::Test {
protected:
    OfferCard() {
        VQUUiEventRecorder::setSink(
            [this](const VQUUiEvent& e) { events_.push_back(e.impression.value_or("") + " " + e.uiElement.value_or("")); });
        VQUCardPageHooks hooks;
        hooks.openExternalLink = [this](const std::shared_ptr<PeravoExternalLink>& link, const auto&) {
            opened_.push_back(link->actionURLString().value_or(""));
            return true;
        };
        VQUCardPageHooks::install(hooks);
    }
    // The name must be one from the XML above; at() throws for any other.
    std::shared_ptr<VQUOfferCardController> offer(const std::string& name) {
        return std::make_shared<VQUOfferCardController>(parsed_.cards.at(name));
    }
    // Follows the table's own order: the controller names the row class, the class makes the row,
    // and the controller then fills it. The cast gives null if the controller picks another kind
    // of row, so the class choice is tested along the way.
    std::shared_ptr<VQUBroadcastOfferCardRow> prepared(VQUOfferCardController& card) {
        const auto* kind = card.cardTableViewCardRowClassInSection(*table_, 0, 0, nullptr, nullptr);
        auto row = std::dynamic_pointer_cast<VQUBroadcastOfferCardRow>(kind->make(kind->name));
        card.cardTableViewPrepareCardRow(*table_, *row, 0, 0, nullptr, nullptr);
        return row;
    }
    platform::TestEnvironment env_;
    ParsedCards parsed_ = offerAndContentCards();
    std::shared_ptr<VQUCardTableView> table_ = VQUCardTableView::initWithFrame({0, 0, 320, 480});
    std::vector<std::string> events_, opened_;
};

TEST_F(OfferCard, OneRowOfTheFirstPremiumLinkThatOpensItsAction) {
    auto card = offer("offer");
    EXPECT_EQ(card->cardTableViewNumberOfRowsInSection(*table_, 0, std::nullopt, nullptr), 1);
    EXPECT_DOUBLE_EQ(*card->cardTableViewHeightForRowInSection(*table_, 0, 0, nullptr, 320, nullptr), 60);
    auto row = prepared(*card);
    // The XML title holds escaped bold tags around "ad-free". The label has to show the words
    // alone, with the markup gone.
    EXPECT_EQ(row->titleLabel()->text(), "Go ad-free");
    EXPECT_EQ(row->subtitleLabel()->text(), "A month");
    // Appearing comes before the selection because it logs the display events, and the expected
    // list below depends on that order.
    card->cardWillAppear();
    card->cardTableViewDidSelectCardRowInSection(*table_, 0, 0, nullptr, nullptr);
    EXPECT_EQ(opened_, std::vector<std::string>{"https://offers.example.net/adfree"});
    // The card display of every card, then the link's own display and tap.
    EXPECT_EQ(events_, (std::vector<std::string>{"display card", "display card", "tap card"}));
}

TEST_F(OfferCard, WithoutPremiumRowOrActionTheRowDoesNothing) {
    for (const std::string name : {"empty", "untitled"}) {
        auto card = offer(name);
        auto row = prepared(*card);
        // The title is checked for `empty` alone, because the link of `untitled` does have a title
        // to show; what that one lacks is an address.
        if (name == "empty") {
            EXPECT_EQ(row->titleLabel()->text(), "");
        }
        card->cardTableViewDidSelectCardRowInSection(*table_, 0, 0, nullptr, nullptr);
    }
    // The hook would record an empty string for a link without an address, so an empty list means
    // that it was not called at all.
    EXPECT_TRUE(opened_.empty());
    EXPECT_TRUE(std::find(events_.begin(), events_.end(), "tap card") == events_.end());
}

TEST_F(OfferCard, SeparatorsInsetForThePictureAndLeftAloneUnderNoTitle) {
    VQUCardRowSeparatorConfiguration titled;
    EXPECT_TRUE(offer("offer")->cardTableViewConfigureCardRowSeparator(*table_, titled, 0, 0, nullptr, nullptr));
    EXPECT_EQ(titled.separatorStyle, 1u);
    // The right inset is the appearance default plus 60, so the test keeps holding if the default
    // changes.
    EXPECT_DOUBLE_EQ(titled.separatorInset.right, VQUIAppearanceFactory::cardSystemDefaultRowSeparatorInsets().right + 60);
    VQUCardRowSeparatorConfiguration untitled;
    // 7 is a marker that neither path sets. Finding it again afterwards, together with the false
    // result, shows that the configuration was left untouched and not merely reset to a default.
    untitled.separatorStyle = 7;
    EXPECT_FALSE(offer("untitled")->cardTableViewConfigureCardRowSeparator(*table_, untitled, 0, 0, nullptr, nullptr));
    EXPECT_EQ(untitled.separatorStyle, 7u);
    VQUCardRowSeparatorConfiguration sponsor;
    // The sponsor row's separator is set even for the card without a title, unlike the ordinary
    // row's separator just above.
    offer("untitled")->cardTableViewConfigureSponsorCardRowSeparator(*table_, sponsor, nullptr);
    EXPECT_EQ(sponsor.separatorStyle, 1u);
}

TEST(SmallCardContents, ReadTheirObjectsAndAttributesAndRoundTripTheirArchives) {
    auto parsed = offerAndContentCards();
    auto radio = parsed.card<VQFBroadcastCardContentDataSource>("radio");
    ASSERT_TRUE(radio && radio->station());
    // The station is a nested object, so comparing its title after the round trip shows that the
    // archive carries it along with the card's own fields.
    auto restoredRadio = archivedAndRestored(radio);
    ASSERT_TRUE(restoredRadio && restoredRadio->station());
    EXPECT_EQ(restoredRadio->station()->title(), radio->station()->title());
    EXPECT_EQ(restoredRadio->title(), "Radio");
    auto silent = archivedAndRestored(parsed.card<VQFBroadcastCardContentDataSource>("silent"));
    ASSERT_TRUE(silent);
    EXPECT_FALSE(silent->station()); // no station made up from the card's own fields

    auto web = parsed.card<VQFWebViewCardContentDataSource>("web");
    EXPECT_EQ(web->height(), 120);
    EXPECT_TRUE(web->content());
    // A card without the height attribute reads as 0, not as some default height.
    EXPECT_EQ(parsed.card<VQFWebViewCardContentDataSource>("web_flat")->height(), 0);
    auto restoredWeb = archivedAndRestored(web);
    EXPECT_EQ(restoredWeb->height(), 120);
    EXPECT_TRUE(restoredWeb->content());

    auto custom = parsed.card<VQFCustomCardContentDataSource>("custom");
    EXPECT_EQ(custom->typeVariant(), "centered_no_line");
    ASSERT_TRUE(custom->externalLink());
    EXPECT_EQ(parsed.card<VQFCustomCardContentDataSource>("custom_plain")->typeVariant(), "");
    // The link survives the archive but the type variant does not: "centered_no_line" reads back
    // as an empty string, the same as for a card that never had the attribute.
    auto restoredCustom = archivedAndRestored(custom);
    EXPECT_TRUE(restoredCustom->externalLink());
    EXPECT_EQ(restoredCustom->typeVariant(), "");

    // An update takes the other card's objects.
    auto fresh = std::make_shared<VQFWebViewCardContentDataSource>();
    fresh->updateWithDataSourceObject(web);
    EXPECT_EQ(fresh->height(), 120);
    EXPECT_EQ(fresh->content(), web->content());
}

} // namespace
