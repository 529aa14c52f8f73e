/*
 * Tests the controller of the text card, which shows one external link as a row. The page tests
 * open a page, fetch a card by name and call the table's callbacks on it directly, as the table
 * would on a touch. Opened links are caught by replacing a page hook before open(). The last test
 * builds a controller without a page or a link.
 */
#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/cardkinds/item/VQFTextCardContentDataSource.h"
#include "Classes/cardkinds/item/VQUTextCardController.h"
#include "Classes/cards/ServiceCardPage.h"
#include "Classes/cards/VQUCardTableView.h"
#include "Classes/cards/VQUTextCardRow.h"
#include "platform/ui/Label.h"

namespace text_card_controller_test {

class TextCardPages : public ServiceCardPage {
protected:
    std::shared_ptr<VQUTextCardController> text(const std::string& name) { return card<VQUTextCardController>(name); }
    // Asks the card for the height of its only row at a given width. The result is dereferenced
    // without a check, so the card must be one that gives a height.
    double height(VQUTextCardController& c, double width) {
        return *c.cardTableViewHeightForRowInSection(*page_->pageController()->cardTableView(), 0, 0, nullptr, width,
                                                     c.cardIdentifier());
    }
};

TEST_F(TextCardPages, ALinkShowsAsOneRowThatOpensIt) {
    std::vector<std::string> openedLinks;
    // Starts from a copy of the hooks in force and replaces one of them, so the others that
    // ServiceCardPage relies on keep working.
    auto hooks = VQUCardPageHooks::current();
    hooks.openExternalLink = [&openedLinks](const std::shared_ptr<PeravoExternalLink>& link, const auto&) {
        openedLinks.push_back(link->actionURLString().value_or(""));
        return true;
    };
    VQUCardPageHooks::install(hooks);
    open("artist_cards_page");
    auto tour = text("tour_text");
    ASSERT_TRUE(tour);
    EXPECT_TRUE(tour->canBePresented());
    auto row = std::dynamic_pointer_cast<VQUTextCardRow>(tour->visibleCardRowForIndexPath({0, 0}));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->titleLabel()->attributedText().string(), "On tour this spring");
    EXPECT_EQ(row->accessoryType(), 1u); // opens in the external browser
    EXPECT_TRUE(logged("display card -"));
    auto& table = *page_->pageController()->cardTableView();
    EXPECT_EQ(tour->cardTableViewShouldHighlightCardRowInSection(table, 0, 0, nullptr, tour->cardIdentifier()), true);
    tour->cardTableViewDidSelectCardRowInSection(table, 0, 0, nullptr, tour->cardIdentifier());
    EXPECT_EQ(openedLinks, std::vector<std::string>{"https://lanterns.example.net/tour"});
    // Either form passes: the log may carry the link's address or just a dash in its place.
    EXPECT_TRUE(logged("tap card -") || logged("tap card https://lanterns.example.net/tour"));
}

TEST_F(TextCardPages, HeightIsTheCardsOwnElseTheTexts) {
    open("text_cards_page");
    auto fixed = text("fixed_text");
    auto styled = text("styled_text");
    ASSERT_TRUE(fixed && styled);
    // The card's own height of 40 is used as it is; the text and the width play no part.
    EXPECT_EQ(height(*fixed, 300), 40);
    auto content = styled->textContent();
    // The expected height is computed from the card's own texts by the row class, so the check
    // holds whatever the fonts measure. It proves that the controller passes on title, subtitle
    // and width unchanged.
    EXPECT_EQ(height(*styled, 300),
              VQUTextCardRow::rowHeightWithTitle(content->externalLinkTitle(), content->externalLinkSubtitle(), 300));
    EXPECT_GT(height(*styled, 300), height(*styled, 600));
}

TEST_F(TextCardPages, ALinkWithoutActionShowsButNeitherHighlightsNorOpens) {
    bool opened = false;
    auto hooks = VQUCardPageHooks::current();
    // The assignment is also the return value, so the hook both notes the call and reports true.
    hooks.openExternalLink = [&opened](const auto&, const auto&) { return opened = true; };
    VQUCardPageHooks::install(hooks);
    open("text_cards_page");
    auto fixed = text("fixed_text");
    ASSERT_TRUE(fixed);
    auto& table = *page_->pageController()->cardTableView();
    EXPECT_EQ(fixed->cardTableViewShouldHighlightCardRowInSection(table, 0, 0, nullptr, fixed->cardIdentifier()), false);
    EXPECT_EQ(fixed->cardTableViewShouldHighlightCardTitle(table, fixed->cardIdentifier()), false);
    // The selection is sent although highlighting was refused, which shows that the controller
    // checks for an action here as well and does not count on the table to hold the tap back.
    fixed->cardTableViewDidSelectCardRowInSection(table, 0, 0, nullptr, fixed->cardIdentifier());
    EXPECT_FALSE(opened);
    EXPECT_FALSE(logged("tap card -"));
}

TEST(TextCardControllerTest, NoLinkNoCard) {
    // This test has no page fixture, so it sets up the platform environment itself, before any
    // content is made.
    platform::TestEnvironment env;
    auto content = std::make_shared<VQFTextCardContentDataSource>();
    content->initWithXMLAttributes({{"type", platform::Value("text_card")}, {"name", platform::Value("t")}});
    auto controller = std::make_shared<VQUTextCardController>(content);
    EXPECT_FALSE(controller->canBePresented());
    // There is no result to compare: the test passes if the call returns without touching the
    // absent link.
    controller->openExternalLink(); // nothing to open
}

} // namespace text_card_controller_test
