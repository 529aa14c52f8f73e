/*
 * Checks the controllers of four promotional card kinds: premium links, broadcast, custom image
 * and image cards. Each test writes its cards as XML, parses them into content sources and wraps
 * those in controllers. It then asks the controllers for row classes, heights, prepared rows and
 * tap results, much as a card table does. The fixture collects logged events in a vector, and a
 * test that needs to see opened stations or links installs its own handler. Several tests reuse
 * one row or one separator object on purpose, so the order of their calls is part of the check.
 */
#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/Model/PeravoWebSite.h"
#include "Classes/cardkinds/feed/VQFBroadcastCardContentDataSource.h"
#include "Classes/cardkinds/feed/VQUBroadcastCardController.h"
#include "Classes/cardkinds/feed/VQUCustomCardController.h"
#include "Classes/cardkinds/feed/VQUCustomRightImageCardRow.h"
#include "Classes/cardkinds/feed/VQUCustomTopImageCardRow.h"
#include "Classes/cardkinds/feed/VQUFeedCardKinds.h"
#include "Classes/cardkinds/feed/VQULargeTitleSubtitleLeftImageCardRow.h"
#include "Classes/cardkinds/feed/VQUPremiumRowGroupCardController.h"
#include "Classes/cardkinds/item/VQUItemCardKinds.h"
#include "Classes/cardkinds/item/VQUTitleSubtitleLeftImageCardRow.h"
#include "Classes/cardkinds/sidescrolling/VQFPremiumRowsContentDataSource.h"
#include "Classes/cardkinds/sidescrolling/VQUBroadcastOfferCardRow.h"
#include "Classes/cardkinds/sidescrolling/VQUImageCardController.h"
#include "Classes/cardkinds/sidescrolling/VQUImageCardRow.h"
#include "Classes/cardkinds/sidescrolling/VQULargeTitleSubtitleCardRow.h"
#include "Classes/cards/VQFPageContentDataSource.h"
#include "Classes/cards/VQUCardPageHooks.h"
#include "Classes/cards/VQUCardTableView.h"
#include "Classes/cards/VQUTitleSubtitleCardRow.h"
#include "Classes/cards/VQUUiEventRecorder.h"
#include "Classes/net/VQUTransitionImageView.h"
#include "Classes/ui/VQUIAppearanceFactory.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/Label.h"
#include "support/TextBytes.h"

#include <gtest/gtest.h>

#include <future>

namespace {

std::vector<std::shared_ptr<VQFCardContentDataSource>> contentsOf(std::string_view xml) {
    // Both registrations come before the parse, which needs to know the card types to build their
    // contents.
    VQUFeedCardKinds::registerKinds();
    VQUItemCardKinds::registerKinds(); // the image card's content
    auto page = VQFPageContentDataSource::initWithXMLData(testsupport::bytes(xml));
    auto queue = platform::DispatchQueue::create("test.promo.content");
    // Carries the result from the handler on the queue to this thread. The wait in get() keeps the
    // captured promise alive until the handler has set it, and the handler must do so once.
    std::promise<bool> done;
    page->parsePageWithCompletionHandler([&](bool ok, const std::optional<platform::Error>&) { done.set_value(ok); }, queue);
    EXPECT_TRUE(done.get_future().get());
    // Contents are returned in page order, so callers pick them by the position of the card in
    // their XML. The shared pointers keep the contents alive after the page object is gone.
    std::vector<std::shared_ptr<VQFCardContentDataSource>> contents;
    for (const auto& card : page->cardSpecifiers()) contents.push_back(card->contentDataSource);
    return contents;
}

// The premium card of one link element (or an "external_links" array) under a card type and name.
std::shared_ptr<VQUPremiumRowGroupCardController> premiumCard(const std::string& type, const std::string& name,
                                                              const std::string& links) {
    // The pieces are joined as raw XML, so quotes and markup in the arguments must already be
    // escaped. The link elements go into a single data object.
    auto contents = contentsOf("<page><card type=\"" + type + "\" name=\"" + name + "\"><data_objects><data_object name=\"l\">" +
                               links + "</data_object></data_objects></card></page>");
    return std::make_shared<VQUPremiumRowGroupCardController>(contents.at(0));
}

// A row of the class the card asks for, prepared as the card table prepares it.
std::shared_ptr<VQUImageTitleSubtitleAccessoryViewCardRow> preparedRow(VQUCardController& card, VQUCardTableView& table, long row,
                                                                       std::string* rowClass = nullptr) {
    const auto* kind = card.cardTableViewCardRowClassInSection(table, 0, row, nullptr, nullptr);
    // No row class gives a null result and leaves rowClass unset. A class outside the expected
    // family also gives null, but rowClass is filled first, so a caller can still see which class
    // was chosen.
    if (!kind) return nullptr;
    if (rowClass) *rowClass = kind->name;
    // The class name doubles as the argument to make. Preparing follows only if the cast succeeds,
    // because the row is dereferenced there.
    auto made = std::dynamic_pointer_cast<VQUImageTitleSubtitleAccessoryViewCardRow>(kind->make(kind->name));
    if (made) card.cardTableViewPrepareCardRow(table, *made, 0, row, nullptr, nullptr);
    return made;
}

// Starts each test with an empty event list and an empty-frame table of 320 by 480 points that is
// passed to the controllers. Link and station handlers are left to the tests that need them.
class PromoCards : public ::testing::Test {
protected:
    PromoCards() {
        // Joins impression and element with a space, as in "tap rateUs"; a missing half is left
        // empty.
        VQUUiEventRecorder::setSink(
            [this](const VQUUiEvent& e) { events_.push_back(e.impression.value_or("") + " " + e.uiElement.value_or("")); });
    }
    platform::TestEnvironment env_;
    std::shared_ptr<VQUCardTableView> table_ = VQUCardTableView::initWithFrame({0, 0, 320, 480});
    std::vector<std::string> events_;
};

} // namespace

TEST_F(PromoCards, ASingleLinkIsLargerThanAGroupsRows) {
    const std::string link =
        R"(<external_link id="L" title="Get more" subtitle="Premium" image="http://127.0.0.1:9/i.png" url="https://x"/>)";
    struct Case {
        std::string type, links, rowClass;
        double icon, height;
    };
    // Type and picture vary independently. The type sets the sizes, 36 and 60 for a single link
    // against 26 and 44 for a group, while the presence of a picture selects the row class within
    // each type. The picture size is expected even from the classes used without a picture.
    const std::vector<Case> cases = {
        {"premium_row_single", link, VQULargeTitleSubtitleLeftImageCardRow::kClassName, 36, 60},
        {"premium_row_group", "<external_links>" + link + "</external_links>", VQUTitleSubtitleLeftImageCardRow::kClassName, 26,
         44},
        {"premium_row_single", R"(<external_link id="L" title="t" url="https://x"/>)", VQULargeTitleSubtitleCardRow::kClassName,
         36, 60},
        {"premium_row_group", R"(<external_links><external_link id="L" title="t"/></external_links>)",
         VQUTitleSubtitleCardRow::kClassName, 26, 44},
    };
    for (const auto& c : cases) {
        auto card = premiumCard(c.type, "promo", c.links);
        std::string rowClass;
        auto row = preparedRow(*card, *table_, 0, &rowClass);
        // Stops the test at the first case that yields no row, since the lines below dereference
        // it. The message names the class that was expected.
        ASSERT_TRUE(row) << c.rowClass;
        EXPECT_EQ(rowClass, c.rowClass);
        EXPECT_EQ(row->imageViewSize().width, c.icon) << c.rowClass;
        EXPECT_EQ(card->cardTableViewHeightForRowInSection(*table_, 0, 0, nullptr, 320, nullptr), c.height) << c.rowClass;
    }
}

TEST_F(PromoCards, TourDatesSetTheDateInBold) {
    const auto bold = VQUIAppearanceFactory::cardSystemFontBumperLabelBold();
    // Each pair is a subtitle and the part expected in bold. The text after " - " is the date, so
    // "Berlin - 12 May" gives "12 May", while "Berlin -x" lacks the second space and gives
    // nothing. "Köln" is four letters but five bytes in UTF-8, so an offset that mixed bytes with
    // characters would move the start of the bold part.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Berlin - 12 May", "12 May"}, {"Berlin -x", ""}, {"Berlin", ""}, {"Köln - 3 Juni", "3 Juni"}};
    for (const auto& [subtitle, boldText] : cases) {
        auto card =
            premiumCard("premium_row_group", "on_tour",
                        "<external_links><external_link id=\"T\" title=\"t\" subtitle=\"" + subtitle + "\"/></external_links>");
        auto row = preparedRow(*card, *table_, 0);
        ASSERT_TRUE(row);
        const auto text = row->subtitleLabel()->attributedText();
        EXPECT_EQ(text.string(), subtitle);
        // Bold runs are joined before the comparison, so the check holds however the text is
        // divided into runs. It also catches bold text that begins too early or ends too late.
        std::string inBold;
        for (const auto& run : text.runs())
            if (run.attributes.font == bold) inBold += run.text;
        EXPECT_EQ(inBold, boldText) << subtitle;
    }
    // Another card name never bolds.
    auto plain = premiumCard("premium_row_group", "dates",
                             R"(<external_links><external_link id="T" title="t" subtitle="Berlin - 12 May"/></external_links>)");
    // The subtitle is the same as in the first case above; the card name is what differs.
    const auto plainText = preparedRow(*plain, *table_, 0)->subtitleLabel()->attributedText();
    for (const auto& run : plainText.runs()) EXPECT_NE(run.attributes.font, bold);
}

TEST_F(PromoCards, RowsLogByTitleAndOnlyLinksWithAnActionOpen) {
    // The third link has a title but no address, which makes it a visible row that does not react
    // to taps.
    auto card = premiumCard("premium_row_group", "promo", R"(<external_links>
        <external_link id="F" title="Follow @Varnello" url="https://social"/>
        <external_link id="R" title="Loving Varnello?" url="https://rate"/>
        <external_link id="O" title="Other"/></external_links>)");
    EXPECT_TRUE(card->canBePresented());
    EXPECT_EQ(card->cardTableViewNumberOfRowsInSection(*table_, 0, std::nullopt, nullptr), 3);
    std::vector<std::string> elements;
    for (const auto& link : card->premiumContent()->premiumRows())
        elements.push_back(VQUPremiumRowGroupCardController::logElementForLink(*link));
    // The element comes from the link's title: the follow and rating titles have their own names,
    // and any other title here falls back to the general one.
    EXPECT_EQ(elements, (std::vector<std::string>{"followUs", "rateUs", "premiumRow"}));

    // Row 2 exists but has no address, and row 7 lies beyond the three rows. Both taps must leave
    // the log empty, so they come before the tap that does log.
    card->cardTableViewDidSelectCardRowInSection(*table_, 0, 2, nullptr, nullptr);
    card->cardTableViewDidSelectCardRowInSection(*table_, 0, 7, nullptr, nullptr);
    EXPECT_TRUE(events_.empty()) << "no action URL, or no row: nothing logged";
    card->cardTableViewDidSelectCardRowInSection(*table_, 0, 1, nullptr, nullptr);
    EXPECT_EQ(events_, (std::vector<std::string>{"tap rateUs"}));

    // A content source built without any parsed links stands for an empty card, which is not
    // presented.
    auto empty = std::make_shared<VQUPremiumRowGroupCardController>(std::make_shared<VQFPremiumRowsContentDataSource>());
    EXPECT_FALSE(empty->canBePresented());
}

TEST_F(PromoCards, BroadcastRowShowsTheStationAndOpensItsScreenOnlyWithAStation) {
    // The title holds escaped tags, so after XML parsing it contains a real "<b>" pair as text.
    // The second card has no station at all.
    auto contents = contentsOf(R"(<page>
      <card type="broadcast" name="radio" title="Radio"><data_objects><data_object name="s">
        <station station_id="S1" title="Harbour &lt;b&gt;FM&lt;/b&gt;" subtitle="All day"/></data_object></data_objects></card>
      <card type="broadcast" name="none"/></page>)");
    std::vector<std::string> opened;
    // Records the title of each station asked for, in place of showing a screen. The handler is
    // set before the taps at the end of the test.
    VQUBroadcastCardController::setOpenStationHandler(
        [&](const std::shared_ptr<PeravoWebSite>& station) { opened.push_back(station->title().value_or("")); });
    auto radio = std::make_shared<VQUBroadcastCardController>(contents.at(0));
    auto none = std::make_shared<VQUBroadcastCardController>(contents.at(1));

    auto row = std::dynamic_pointer_cast<VQUBroadcastOfferCardRow>(preparedRow(*radio, *table_, 0));
    ASSERT_TRUE(row);
    // The label shows the title with its markup resolved, so the tags are gone from the string.
    EXPECT_EQ(row->titleLabel()->attributedText().string(), "Harbour FM");
    EXPECT_EQ(row->subtitleLabel()->text(), "All day");
    EXPECT_EQ(row->imageViewSize().width, 60);
    // The row was made outside a table, so it needs a frame and an explicit layout before its
    // subview positions mean anything.
    row->setFrame({0, 0, 320, 60});
    row->layoutSubviews();
    EXPECT_FALSE(row->addMask());
    EXPECT_GT(row->imageView()->frame().x(), row->titleLabel()->frame().x()) << "the picture sits at the right";
    // Highlighting dims the picture to 0.4 and leaves the title opaque. Ending the highlight must
    // bring the picture back to 1.0, or a reused row would stay dimmed.
    row->setRowHighlighted(true, false);
    EXPECT_DOUBLE_EQ(row->imageView()->alpha(), 0.4);
    EXPECT_DOUBLE_EQ(row->titleLabel()->alpha(), 1.0);
    row->setRowHighlighted(false, false);
    EXPECT_DOUBLE_EQ(row->imageView()->alpha(), 1.0);

    EXPECT_TRUE(preparedRow(*none, *table_, 0)) << "without a station the row still shows the placeholder";
    // The card without a station is tapped first. It adds nothing, so the single entry below comes
    // from the second tap.
    none->cardTableViewDidSelectCardRowInSection(*table_, 0, 0, nullptr, nullptr);
    radio->cardTableViewDidSelectCardRowInSection(*table_, 0, 0, nullptr, nullptr);
    // The handler receives the station itself, whose title still has the tags that the label left
    // out.
    EXPECT_EQ(opened, (std::vector<std::string>{"Harbour <b>FM</b>"}));
    // The analytics item is the station even for row 3, so the row number does not have to match a
    // visible row.
    EXPECT_EQ(radio->logGAEventItemForRow(3), radio->station());
}

TEST_F(PromoCards, CustomCardsLayOutTheirPictureAndOnlyLinksWithAnActionReact) {
    // The three cards differ in one respect each: the first has a picture and an action, the
    // second has a variant and no address, and the third lists a sponsor link ahead of its main
    // link.
    auto contents = contentsOf(R"(<page>
      <card type="custom_image_top" name="top" title="T"><data_objects><data_object name="l">
        <external_link title="A" subtitle="B" image="http://127.0.0.1:9/a.png" url="https://a"/></data_object></data_objects></card>
      <card type="custom_image_top" name="centred" type_variant="centered_no_line"><data_objects><data_object name="l">
        <external_link title="A" subtitle="B"/></data_object></data_objects></card>
      <card type="custom_image_right" name="right"><data_objects>
        <data_object name="sponsor"><external_link title="S" url="https://s"/></data_object>
        <data_object name="l"><external_link title="A" subtitle="B" url="https://a"/></data_object></data_objects></card>
    </page>)");
    auto top = std::make_shared<VQUCustomCardController>(contents.at(0));
    auto centred = std::make_shared<VQUCustomCardController>(contents.at(1));
    auto right = std::make_shared<VQUCustomCardController>(contents.at(2));
    EXPECT_EQ(top->customCardType(), 0u);
    EXPECT_EQ(right->customCardType(), 1u);
    // The variant changes the height of a top-image card from 157 to 160. The right-image card has
    // a lower bound of 100, and its height is dereferenced, so the controller must return a value
    // there.
    EXPECT_EQ(top->cardTableViewHeightForRowInSection(*table_, 0, 0, nullptr, 320, nullptr), 157.0);
    EXPECT_EQ(centred->cardTableViewHeightForRowInSection(*table_, 0, 0, nullptr, 320, nullptr), 160.0);
    EXPECT_GE(*right->cardTableViewHeightForRowInSection(*table_, 0, 0, nullptr, 320, nullptr), 100.0);

    // A reused top-image row follows each card's variant.
    auto topRow = VQUCardRow::create<VQUCustomTopImageCardRow>("top");
    // The centred card goes first so that fit mode is already on when the plain card prepares the
    // row. The second call must switch it off explicitly.
    centred->cardTableViewPrepareCardRow(*table_, *topRow, 0, 0, nullptr, nullptr);
    EXPECT_TRUE(topRow->isFitMode());
    top->cardTableViewPrepareCardRow(*table_, *topRow, 0, 0, nullptr, nullptr);
    EXPECT_FALSE(topRow->isFitMode());

    // The right-image row rounds the asked corners whatever its width, and centres its picture.
    auto rightRow = VQUCardRow::create<VQUCustomRightImageCardRow>("right");
    right->cardTableViewPrepareCardRow(*table_, *rightRow, 0, 0, nullptr, nullptr);
    EXPECT_EQ(rightRow->imageRoundedCorners(), 2);
    // The numbers fit a picture of 100 by 100 points: 320 - 100 = 220 puts it against the right
    // edge, and (140 - 100) / 2 = 20 centres it vertically.
    rightRow->setFrame({0, 0, 320, 140});
    rightRow->layoutSubviews();
    EXPECT_EQ(rightRow->imageView()->frame().x(), 220);
    EXPECT_EQ(rightRow->imageView()->frame().y(), 20);

    // Without a title no separator; without an action URL no highlight and no tap.
    VQUCardRowSeparatorConfiguration separator;
    // The call for the untitled card comes first because both calls share one separator. It must
    // return false and leave the style at 0; the titled card then sets it to 1.
    EXPECT_FALSE(centred->cardTableViewConfigureCardRowSeparator(*table_, separator, 0, 0, nullptr, nullptr));
    EXPECT_EQ(separator.separatorStyle, 0u);
    EXPECT_TRUE(top->cardTableViewConfigureCardRowSeparator(*table_, separator, 0, 0, nullptr, nullptr));
    EXPECT_EQ(separator.separatorStyle, 1u);
    EXPECT_EQ(centred->cardTableViewShouldHighlightCardRowInSection(*table_, 0, 0, nullptr, nullptr), false);
    // This tap comes before the one on the first card, so an empty log proves that it was ignored.
    centred->cardTableViewDidSelectCardRowInSection(*table_, 0, 0, nullptr, nullptr);
    EXPECT_TRUE(events_.empty());
    EXPECT_EQ(top->cardTableViewShouldHighlightCardRowInSection(*table_, 0, 0, nullptr, nullptr), true);
    top->cardTableViewDidSelectCardRowInSection(*table_, 0, 0, nullptr, nullptr);
    EXPECT_EQ(events_, (std::vector<std::string>{"tap card"}));
}

TEST_F(PromoCards, ImageCardFollowsThePicturesProportionsAndRoundsOnlyItsFreeCorners) {
    const std::string link =
        R"(<data_object name="l"><external_link image="http://127.0.0.1:9/i.png" image_width="640" image_height="200" url="https://a"/></data_object>)";
    // Each case pairs card attributes and an extra data object with the expected mask, radius and
    // footer row count.
    struct Case {
        std::string attributes, extra;
        unsigned corners;
        double radius;
        long footerRows;
    };
    // A card title takes away the corners in mask 3, and a content line or a sponsor takes away
    // those in mask 12. With neither, 3 + 12 = 15 rounds all four. With both, the radius is 0 and
    // the mask is left at all bits, so nothing is rounded. The sponsor case shows that the lower
    // corners depend on more than the footer, as its footer has no rows.
    const Case cases[] = {
        {R"(title="T" content_title="C")", "", ~0u, 0, 1},
        {R"(content_subtitle="S")", "", 3u, 2, 1},
        {R"(title="T")", "", 12u, 2, 0},
        {"", "", 15u, 2, 0},
        {"", R"(<data_object name="sponsor"><external_link title="S" url="https://s"/></data_object>)", 3u, 2, 0},
    };
    for (const auto& c : cases) {
        // Adds the case's XML to any failure message, since all cases share the same checks. The
        // fourth case has an empty trace.
        SCOPED_TRACE(c.attributes + c.extra);
        auto contents = contentsOf("<page><card type=\"image_card\" " + c.attributes + "><data_objects>" + c.extra + link +
                                   "</data_objects></card></page>");
        auto card = std::make_shared<VQUImageCardController>(contents.at(0));
        EXPECT_TRUE(card->canBePresented());
        // The height scales with the row width: 320 * 200 / 640 = 100.
        EXPECT_EQ(card->cardTableViewHeightForRowInSection(*table_, 0, 0, nullptr, 320, nullptr), 100.0);
        // Section 0 holds the picture and section 1 the footer, which has a row when a content
        // title or subtitle is given.
        EXPECT_EQ(card->cardTableViewNumberOfRowsInSection(*table_, 1, std::nullopt, nullptr), c.footerRows);
        auto row = VQUCardRow::create<VQUImageCardRow>("image");
        card->cardTableViewPrepareCardRow(*table_, *row, 0, 0, nullptr, nullptr);
        EXPECT_EQ(row->cornersToMask(), c.corners);
        EXPECT_EQ(row->cornerRadius(), c.radius);
    }
}

TEST_F(PromoCards, ImageCardWithoutASizedLinkIsNotPresentedAndWithoutAnActionIgnoresTaps) {
    // The four cards are no link, a link of zero height, a sized link without an address, and a
    // complete link. The tests below pick them by that order.
    auto contents = contentsOf(R"(<page>
      <card type="image_card" name="none"/>
      <card type="image_card" name="flat"><data_objects><data_object name="l">
        <external_link image="http://127.0.0.1:9/i.png" image_width="640" image_height="0" url="https://a"/></data_object></data_objects></card>
      <card type="image_card" name="still"><data_objects><data_object name="l">
        <external_link image="http://127.0.0.1:9/i.png" image_width="640" image_height="200"/></data_object></data_objects></card>
      <card type="image_card" name="open"><data_objects><data_object name="l">
        <external_link image="http://127.0.0.1:9/i.png" image_width="640" image_height="200" url="https://a"/></data_object></data_objects></card>
    </page>)");
    auto none = std::make_shared<VQUImageCardController>(contents.at(0));
    EXPECT_FALSE(none->canBePresented());
    // Without a link there are no proportions to scale, and the height must come out as 0.
    EXPECT_EQ(none->imageHeightInContextForRowWidth(320), 0.0);
    // A width of 640 is not enough: the zero height gives no usable proportions, so the card is
    // held back although it has a picture and an address.
    EXPECT_FALSE(std::make_shared<VQUImageCardController>(contents.at(1))->canBePresented());

    auto still = std::make_shared<VQUImageCardController>(contents.at(2));
    EXPECT_EQ(still->cardTableViewShouldHighlightCardRowInSection(*table_, 0, 0, nullptr, nullptr), false);
    // The tap on the picture is still logged, unlike on a custom card without an address. What is
    // missing is the second event that an opened link adds below.
    still->cardTableViewDidSelectCardRowInSection(*table_, 0, 0, nullptr, nullptr);
    EXPECT_EQ(events_, (std::vector<std::string>{"tap imageCardBody"}));

    // Drops the event of the previous tap, so the next comparison holds the title tap alone.
    events_.clear();
    std::vector<std::string> opened;
    VQUCardPageHooks hooks;
    // Captures the link's address and returns true to report it as handled. The hook has to be
    // installed before the title is tapped.
    hooks.openExternalLink = [&](const std::shared_ptr<PeravoExternalLink>& l, const std::map<std::string, VQFPageObject>&) {
        opened.push_back(l->actionURLString().value_or(""));
        return true;
    };
    VQUCardPageHooks::install(hooks);
    auto open = std::make_shared<VQUImageCardController>(contents.at(3));
    EXPECT_EQ(open->cardTableViewShouldHighlightCardRowInSection(*table_, 0, 0, nullptr, nullptr), true);
    // The title leads to the same link as the picture. It logs the title's element first and then
    // the event for the image link, and the address reaches the hook once.
    open->cardTableViewDidSelectCardTitle(*table_, nullptr);
    EXPECT_EQ(events_, (std::vector<std::string>{"tap imageCardTitle", "tap image"}));
    EXPECT_EQ(opened, (std::vector<std::string>{"https://a"}));
}
