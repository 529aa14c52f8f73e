/*
 * Checks the panel card: how tall it is, and how its row lays panels out as pages that can be
 * swiped. XML is parsed into a controller, which prepares a row; the row is then sized and laid
 * out before its page view, strip, dots and buttons are examined. The page view and the strip show
 * the same position, so the swipe test compares both with the logged events. The last test
 * prepares one row from several controllers to see what is reused.
 */
#include "Classes/Model/VQFPanel.h"
#include "Classes/cardkinds/sidescrolling/VQFPanelContentDataSource.h"
#include "Classes/cardkinds/sidescrolling/VQUPanelCardController.h"
#include "Classes/cardkinds/sidescrolling/VQUPanelCardRow.h"
#include "Classes/cards/ParsedCards.h"
#include "Classes/cards/VQUCardPageHooks.h"
#include "Classes/cards/VQUCardTableView.h"
#include "Classes/cards/VQUUiEventRecorder.h"
#include "Classes/ui/VQUPageIndicator.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"

#include <gtest/gtest.h>

namespace {

// Writes a card named "p" with numbered panels: panel i is titled "Pi" and links to "goi", so a
// logged title tells which panel was used. All panels share the same text. `height` is a string
// because it goes into the attribute as it is.
std::string panelXML(int count, const std::string& content = "Short", const std::string& height = "300") {
    std::string xml = R"(<page><card type="sidescrolling_panel_card" name="p" panel_height=")" + height +
                      R"("><data_objects><data_object name="panels"><panels>)";
    for (int i = 0; i < count; ++i)
        xml += "<panel title=\"P" + std::to_string(i) + "\"><content>" + content + "</content><external_link title=\"go" +
               std::to_string(i) + "\" url=\"https://a.example/" + std::to_string(i) + "\"/></panel>";
    return xml + "</panels></data_object></data_objects></card></page>";
}

// A panel card and its row as the card table shows them, with events and opened links recorded.
class PanelCard : public ::testing::Test {
protected:
    // Events become "impression element target position". The target is the destination, else the
    // item ID, else "-", and a missing position reads as -1. The link hook just counts its calls,
    // since the event already tells which link was tapped.
    PanelCard() {
        VQUUiEventRecorder::setSink([this](const VQUUiEvent& e) {
            events_.push_back(e.impression.value_or("") + " " + e.uiElement.value_or("") + " " +
                              e.destination.value_or(e.itemID.value_or("-")) + " " +
                              std::to_string(e.positionInCard.value_or(-1)));
        });
        VQUCardPageHooks hooks;
        hooks.openExternalLink = [this](const std::shared_ptr<PeravoExternalLink>&, const std::map<std::string, VQFPageObject>&) {
            ++opened_;
            return true;
        };
        VQUCardPageHooks::install(hooks);
    }
    // The installed hook refers to this fixture, so it is taken out before the fixture's members
    // are destroyed.
    ~PanelCard() override { VQUCardPageHooks::resetForTesting(); }

    // Replaces `parsed_` on every call, so the fixture no longer holds the cards of the previous
    // XML. The card in the XML has to be named "p", or at() throws.
    std::shared_ptr<VQUPanelCardController> card(const std::string& xml) {
        parsed_ = parsedCardContents(xml);
        return std::make_shared<VQUPanelCardController>(parsed_.cards.at("p"));
    }
    // Fills a new row, or the one passed in, as a table does when it reuses rows. The frame takes
    // its height from the controller and layout is forced last, because panel frames and page
    // positions are read right after this call.
    std::shared_ptr<VQUPanelCardRow> prepare(VQUPanelCardController& controller, std::shared_ptr<VQUPanelCardRow> row = nullptr) {
        if (!row) row = VQUCardRow::create<VQUPanelCardRow>("panels");
        controller.cardTableViewPrepareCardRow(*table_, *row, 0, 0, nullptr, nullptr);
        row->setFrame({0, 0, 375, controller.panelCardHeight()});
        row->layoutIfNeeded();
        return row;
    }

    platform::TestEnvironment env_;
    ParsedCards parsed_;
    std::shared_ptr<VQUCardTableView> table_ = VQUCardTableView::initWithFrame({0, 0, 375, 667});
    std::vector<std::string> events_;
    int opened_ = 0;
};

TEST_F(PanelCard, HeightIsTheCardsOrTheTallestPanelsNeed) {
    EXPECT_EQ(VQUPanelCardRow::panelWidth(), 284); // min(284, 375 - 36)
    EXPECT_EQ(card(panelXML(2))->panelCardHeight(), 300);
    // The card asks for 100 and the panels need more, so the need wins. The run of 900 letters is
    // there to make the text wrap over many lines.
    auto tall = card(panelXML(2, std::string(900, 'w') + " words", "100"));
    auto panel = tall->panelContent()->panels()->front();
    // Text is measured at the panel width less 30, here 284 - 30 = 254. The height needed is the
    // title plus the content plus 54 + 3 + 5 = 62 of fixed space.
    const double width = VQUPanelCardRow::panelWidth() - 30;
    const double need = VQUPanelCardRow::titleLabel(*panel)->sizeThatFits({width, 100000}).height +
                        VQUPanelCardRow::contentLabel(*panel)->sizeThatFits({width, 100000}).height + 54 + 3 + 5;
    EXPECT_GT(need, 300);
    EXPECT_DOUBLE_EQ(tall->panelCardHeight(), need);
    // The first panel's image narrows the measure of every panel, also one without an image.
    auto pictured = card(R"(<page><card type="sidescrolling_panel_card" name="p" panel_height="10"><data_objects>
        <data_object name="panels"><panels><panel title="A" imageURL="http://img/a.png"/>
        <panel title="B"><content>)" +
                         std::string(400, 'x') + R"( end</content></panel></panels></data_object></data_objects></card></page>)");
    auto second = pictured->panelContent()->panels()->back();
    // The picture takes 15 + 70 from the text width, which leaves 254 - 85 = 169. The expectation
    // uses the second panel, which has no picture but the long text, at this narrower width.
    const double narrow = width - 15 - 70;
    EXPECT_DOUBLE_EQ(pictured->panelCardHeight(),
                     VQUPanelCardRow::titleLabel(*second)->sizeThatFits({narrow, 100000}).height +
                         VQUPanelCardRow::contentLabel(*second)->sizeThatFits({narrow, 100000}).height + 62);
    // No panels: no row at all.
    auto none = card(R"(<page><card type="sidescrolling_panel_card" name="p"/></page>)");
    EXPECT_EQ(none->cardTableViewNumberOfRowsInSection(*table_, 0, std::nullopt, nullptr), 0);
    // With neither a height attribute nor a panel to measure, the height falls back to 100,
    // although no row will use it.
    EXPECT_EQ(none->panelCardHeight(), 100);

    // On a narrow screen the other side of the minimum applies: 300 - 36 = 264, which is below
    // 284.
    platform::Screen::setBoundsForTesting(platform::Rect{0, 0, 300, 600});
    EXPECT_EQ(VQUPanelCardRow::panelWidth(), 264);
}

TEST_F(PanelCard, OnePanelIsOnePageWithOneDot) {
    auto controller = card(panelXML(1));
    auto row = prepare(*controller);
    ASSERT_EQ(row->viewControllers().size(), 1u);
    auto& pages = *row->pageView();
    EXPECT_FALSE(row->pageViewControllerViewControllerBefore(pages, row->viewControllers()[0]));
    EXPECT_FALSE(row->pageViewControllerViewControllerAfter(pages, row->viewControllers()[0]));
    EXPECT_EQ(row->indicator()->pageCount(), 1);
    EXPECT_EQ(row->panelViews().size(), 1u);
    // A single panel is centred in the row: (375 - 284) / 2 = 45.5 on either side.
    EXPECT_EQ(row->panelViews()[0]->frame(), (platform::Rect{(375 - 284) / 2.0, 0, 284, 300}));
    pages.swipe(true); // nothing after the only page
    EXPECT_EQ(row->currentPage(), 0);
}

TEST_F(PanelCard, SwipesTurnPagesMoveTheStripAndLinkTapsLogTheirPage) {
    auto controller = card(panelXML(3));
    auto row = prepare(*controller);
    // Drops what preparing the row logged, so that the list below holds the events of the swipe
    // alone.
    events_.clear();
    row->pageView()->swipe(true);
    EXPECT_EQ(row->currentPage(), 1);
    // One page is a panel plus the gap after it, 284 + 12 = 296, and the strip has to move by
    // exactly that when the page view turns.
    EXPECT_DOUBLE_EQ(row->strip()->contentOffset().x, 284 + 12);
    // Rows count from 1 in the log.
    EXPECT_EQ(events_, (std::vector<std::string>{"scroll sidescrollingPanelBody - -1", "display sidescrollingPanelBody - 2"}));

    events_.clear();
    // The button at index 1 belongs to the second panel, so the event carries its link title "go1"
    // and the position 2.
    row->linkButtons()[1]->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    EXPECT_EQ(opened_, 1);
    EXPECT_EQ(events_, std::vector<std::string>{"tap sidescrollingPanelBody go1 2"});

    // A jump of a whole step in one change snaps back to the page shown.
    row->strip()->setContentOffset({row->strip()->contentOffset().x + 2 * (284 + 12), 0});
    EXPECT_DOUBLE_EQ(row->strip()->contentOffset().x, 284 + 12);
}

TEST_F(PanelCard, ASameLengthListKeepsTheViewsAndAnotherBuildsAfresh) {
    auto controller = card(panelXML(2));
    auto row = prepare(*controller);
    // Both lists are copied before the row is prepared again, so the comparison is with the
    // earlier views and not with the row's current list. Equal lists mean that the very same views
    // were filled with the new text.
    const auto views = row->panelViews();
    const auto pages = row->viewControllers();
    auto same = card(panelXML(2, "Other"));
    prepare(*same, row);
    EXPECT_EQ(row->panelViews(), views);
    EXPECT_EQ(row->viewControllers(), pages);

    auto longer = card(panelXML(3));
    // Kept to show two things about the rebuild: the row has a different page view, and the old
    // one was taken out of the view tree. Left in place, it would lie in the row together with the
    // new one.
    const auto oldPageView = row->pageView();
    prepare(*longer, row);
    EXPECT_EQ(row->viewControllers().size(), 3u);
    EXPECT_EQ(row->panelViews().size(), 3u);
    EXPECT_NE(row->pageView(), oldPageView);
    EXPECT_FALSE(oldPageView->view()->superview());
    EXPECT_EQ(row->indicator()->pageCount(), 3);
}

} // namespace
