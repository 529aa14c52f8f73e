/*
 * Exercises the tip cards in two ways: on a page opened from the local service, and as controllers
 * and rows built by hand. A page test looks up a card by name, takes its row at {0, 0}, sends
 * touches to the row's buttons and compares labels, heights and the strings gathered in events_.
 * Text is typed and rows unfold over time, so the clock is advanced or the page settled before a
 * result is read. The unit tests feed a content source to a controller and compare its heights
 * with the same text measured directly.
 */
#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/app/VQDExternalLinkRoutes.h"
#include "Classes/assistant/tips/VQFQuillonetTipCardContentDataSource.h"
#include "Classes/assistant/tips/VQFTip.h"
#include "Classes/assistant/tips/VQUExpandableTipCardController.h"
#include "Classes/assistant/tips/VQUQuillonetTipCardController.h"
#include "Classes/assistant/tips/VQUQuillonetTipCardKinds.h"
#include "Classes/assistant/tips/VQUQuillonetTipCardRow.h"
#include "Classes/cards/ServiceCardPage.h"
#include "Classes/cards/VQFDataObject.h"
#include "Classes/cards/VQUCardTableView.h"
#include "Classes/cards/VQUExpandingCardRow.h"
#include "Classes/net/VQUTransitionImageView.h"
#include "Classes/ui/VQFDrawing.h"
#include "Classes/ui/VQUTagPlacement.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

#include <algorithm>

namespace tip_cards_test {

// The voice landing page's cards on a generic page of the local service.
class TipCards : public ServiceCardPage {
protected:
    // Runs before a test body, so the kinds are known by the time open() builds the page.
    TipCards() { VQUQuillonetTipCardKinds::registerKinds(); }
    // Reads the label as it is at this moment: while a tip is being typed this is the part typed
    // so far, not the whole tip.
    std::string shownBody(VQUQuillonetTipCardRow& row) const {
        return row.subtitleRotatingView()->queryLabel()->attributedText().string();
    }
    // Compares whole strings, so the caller must spell out the last field too, as in "display
    // quillonetTipTitle -". A test that sets its own sink has to ask for the form which that sink
    // writes.
    long count(const std::string& event) const { return std::count(events_.begin(), events_.end(), event); }
    // Counts the links that reach the route of the page of that name.
    void recordPageLinks(const std::string& page) {
        VQDExternalLinkRoutes::setRoute(page, [this](VQDExternalLinkRequest&) -> std::optional<std::string> {
            ++pageLinks_;
            return std::string("opened");
        });
    }
    int pageLinks_ = 0;
    // The page's expandable tip card of that name and its row; either is none when missing.
    struct ExpandableTip {
        std::shared_ptr<VQUExpandableTipCardController> tip;
        std::shared_ptr<VQUExpandingCardRow> row;
    };
    // A missing card gives two nulls and a row of another class gives a tip without a row, so
    // callers assert both before they go on.
    ExpandableTip expandableTip(const std::string& name) {
        auto tip = card<VQUExpandableTipCardController>(name);
        if (!tip) return {};
        // The page's chart comes first: the tip is scrolled into view.
        page_->pageController()->scrollToCardRowAtIndexPath({0, 0}, *tip);
        // The layout has to run between the scroll and the lookup, so that the lookup sees the
        // rows at the new position.
        window_->layoutIfNeeded();
        return {tip, std::dynamic_pointer_cast<VQUExpandingCardRow>(tip->visibleCardRowForIndexPath({0, 0}))};
    }
};

// Follows one row along the clock: the first tip is whole after 2 s, still current at 4.5 s and
// replaced by 4.6 s, and the second is whole at 5.6 s.
TEST_F(TipCards, TipsTypeOnlyWhatDiffersFromTheTipBefore) {
    open("play_landing_page");
    auto tips = card<VQUQuillonetTipCardController>("voice_tips");
    ASSERT_TRUE(tips);
    auto row = std::dynamic_pointer_cast<VQUQuillonetTipCardRow>(tips->visibleCardRowForIndexPath({0, 0}));
    ASSERT_TRUE(row);
    // The first tip is compared with the last one, which shares only its opening quote.
    EXPECT_EQ(shownBody(*row), "\"");
    env_.advance(2);
    EXPECT_EQ(shownBody(*row), "\"Play some jazz\"");
    EXPECT_EQ(count("display quillonetTipTitle -"), 1);
    EXPECT_EQ(count("display quillonetTipBody -"), 1);
    // Held, removed down to its first typed character, then the next tip keeps "Play some ".
    env_.advance(2.5);
    EXPECT_EQ(tips->currentTipIndex(), 0);
    env_.advance(0.1);
    EXPECT_EQ(tips->currentTipIndex(), 1);
    EXPECT_EQ(shownBody(*row), "\"Play some ");
    env_.advance(1);
    EXPECT_EQ(shownBody(*row), "\"Play some rock\"");
    // A tip logs its title and body once when it is shown, so the second tip takes both counts
    // from 1 to 2.
    EXPECT_EQ(count("display quillonetTipTitle -"), 2);
    EXPECT_TRUE(row->shouldShowViewMore());
    EXPECT_EQ(row->viewMoreButton()->titleForState(platform::ControlStateNormal), "More things to say");
}

TEST_F(TipCards, ViewMoreOnTheThirdTipLogsItsPositionAndOpensTheFooter) {
    open("play_landing_page");
    auto tips = card<VQUQuillonetTipCardController>("voice_tips");
    ASSERT_TRUE(tips);
    std::vector<std::optional<long>> positions;
    // From here on the strings have two fields, without the destination or dash at the end, which
    // is why the counts below ask for "tap quillonetTipFooter". Positions are kept for taps alone,
    // so display events don't fill the list.
    VQUUiEventRecorder::setSink([&](const VQUUiEvent& e) {
        if (e.impression == "tap") positions.push_back(e.positionInCard);
        events_.push_back(e.impression.value_or("") + " " + e.uiElement.value_or(""));
    });
    // The footer leads to the page of what to say, not back to the page the user is on.
    recordPageLinks("quillonet_help_results_page");
    // Two steps from index 0 make the third tip current without waiting for the clock.
    tips->showNextTip();
    tips->showNextTip();
    auto row = std::dynamic_pointer_cast<VQUQuillonetTipCardRow>(tips->visibleCardRowForIndexPath({0, 0}));
    ASSERT_TRUE(row);
    // Touch down dims the title to 0.5; touch up inside restores it and performs the tap.
    row->viewMoreButton()->sendActionsForControlEvents(platform::ControlEventTouchDown);
    EXPECT_EQ(row->viewMoreButton()->titleLabel()->alpha(), 0.5);
    row->viewMoreButton()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    EXPECT_EQ(row->viewMoreButton()->titleLabel()->alpha(), 1);
    EXPECT_EQ(count("tap quillonetTipFooter"), 1);
    // Positions count from one: the tip at index 2 is logged as 3.
    EXPECT_EQ(positions, (std::vector<std::optional<long>>{3}));
    env_.drain();
    EXPECT_EQ(pageLinks_, 1) << "the footer's link is opened";
    // The title of the third tip has no link: the tap is still logged.
    row->titleButton()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    EXPECT_EQ(count("tap quillonetTipTitle"), 1);
}

TEST_F(TipCards, ExternalTipShowsItsFirstLinesAndExpandsToAll) {
    open("play_landing_page");
    auto [tip, row] = expandableTip("voice_commands");
    ASSERT_TRUE(tip && row);
    // The list holds all five lines, shown or not. The collapsed state is told by alpha: the first
    // two are at 1, the other three at 0.
    ASSERT_EQ(row->hiddenLabels().size(), 5u);
    EXPECT_EQ(tip->visibleLabelCount(), 2);
    std::vector<double> alphas;
    for (const auto& label : row->hiddenLabels()) alphas.push_back(label->alpha());
    EXPECT_EQ(alphas, (std::vector<double>{1, 1, 0, 0, 0}));
    // U+FE0E after the arrow asks for its plain text form instead of the emoji.
    EXPECT_EQ(row->hiddenLabels()[1]->text(), "\u21AA\uFE0E Skip this one");
    const double width = row->textWidth();
    const double v = row->visibleContentHeight();
    const double lines =
        row->hiddenLabels()[0]->sizeThatFits({width, 1000}).height + row->hiddenLabels()[1]->sizeThatFits({width, 1000}).height;
    // The collapsed height is the content, the visible lines and 24, but at least 83. Content and
    // lines of 50 together would give 74 and so 83; 100 would give 124.
    EXPECT_DOUBLE_EQ(tip->rowHeight(), std::max(83.0, v + lines + 24));
    auto placement = tagPlacement(*row);
    ASSERT_TRUE(placement);
    EXPECT_EQ(placement->corner(), VQUTagPlacement::TopRight);
    EXPECT_GE(count("display tag -"), 1);

    row->expandButton()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    settle();
    EXPECT_FALSE(tip->collapsed());
    // The collapsed flag is already false here; the alphas are read after a further 0.2 s.
    env_.advance(0.2);
    for (const auto& label : row->hiddenLabels()) EXPECT_EQ(label->alpha(), 1);
    EXPECT_DOUBLE_EQ(tip->rowHeight(), row->visibleContentHeight() + row->hiddenView()->frame().height() + 49);
    // The second search starts at the tap, so a footer event logged before it would not satisfy
    // the check.
    const auto expand = std::find(events_.begin(), events_.end(), "tap expandCard -");
    ASSERT_NE(expand, events_.end());
    EXPECT_NE(std::find(expand, events_.end(), "display footerCard -"), events_.end()) << "the footer shows after expanding";

    row->expandButton()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    settle();
    env_.advance(0.2);
    EXPECT_EQ(row->hiddenLabels()[2]->alpha(), 0);
    EXPECT_EQ(count("tap collapseCard -"), 1);
}

TEST_F(TipCards, ExpandTipShowsAllLinesWhenTheCountExceedsThem) {
    open("play_landing_page");
    auto [tip, row] = expandableTip("voice_moods");
    ASSERT_TRUE(tip && row);
    EXPECT_EQ(tip->visibleLabelCount(), 1);
    EXPECT_EQ(row->hiddenLabels()[0]->alpha(), 1);
    EXPECT_EQ(row->hiddenLabels()[1]->alpha(), 0);
}

TEST_F(TipCards, ImageTipShowsItsLinkImageOnceItArrivesAndRemembersItsOpenHeight) {
    open("play_landing_page");
    auto [tip, row] = expandableTip("voice_car");
    ASSERT_TRUE(tip && row);
    EXPECT_EQ(row->title(), "Say it in the car");
    EXPECT_EQ(row->subtitle(), "Hands-free with the voice button");
    EXPECT_EQ(tip->visibleLabelCount(), 0);
    EXPECT_FALSE(row->showsSeparator());
    EXPECT_FALSE(row->linkSeparator()->superview());
    auto placement = tagPlacement(*row);
    ASSERT_TRUE(placement);
    EXPECT_EQ(placement->corner(), VQUTagPlacement::TopRight);
    // The image arrives later, and the hidden view then becomes one of another class. A structured
    // binding can't be captured directly in C++17, hence the copy in row = row.
    ASSERT_TRUE(env_.runUntil(
        [&, row = row] { return std::dynamic_pointer_cast<VQUTransitionImageView>(row->hiddenView()) != nullptr; }));
    EXPECT_EQ(row->hiddenViewSizeRatio(), 200.0 / 640.0) << "the image's own proportions";
    EXPECT_EQ(row->linkTitle(), "Set up hands-free");
    // With no lines visible the 24 of the text tips is not added: just the content height, or 83
    // if that is more.
    EXPECT_DOUBLE_EQ(tip->rowHeight(), std::max(83.0, row->visibleContentHeight()));

    auto& defaults = platform::UserDefaults::standardUserDefaults();
    // The key is the card's title followed by "Image", so a card titled "Lost" would use
    // "LostImage".
    const std::string key = "Say it in the carImage";
    ASSERT_TRUE(defaults.objectForKey(key).isNull());
    row->expandButton()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    settle();
    const double open = row->visibleContentHeight() + row->hiddenView()->frame().height() + 49;
    EXPECT_DOUBLE_EQ(tip->rowHeight(), open);
    EXPECT_DOUBLE_EQ(defaults.doubleForKey(key), open);
    const auto expand = std::find(events_.begin(), events_.end(), "tap expandCard -");
    ASSERT_NE(expand, events_.end());
    EXPECT_NE(std::find(expand, events_.end(), "display bodyCard -"), events_.end());
    // A stored value unlike the measured one shows which of the two rowHeight returns.
    defaults.setDouble(321, key);
    EXPECT_EQ(tip->rowHeight(), 321) << "a remembered height is not measured again";

    const std::string destination = "varnello://www.varnello.net/?page=play_landing_page";
    recordPageLinks("play_landing_page");
    // The two calls give one bodyCard tap and one footerCard tap with the same destination, and
    // both open the link, so the route is reached twice.
    row->linkTappedAtY(0);
    row->link();
    env_.drain();
    EXPECT_TRUE(logged("tap bodyCard " + destination));
    EXPECT_TRUE(logged("tap footerCard " + destination));
    EXPECT_EQ(pageLinks_, 2);
}

// An image that never arrives leaves the placeholder, whose height is not remembered.
TEST_F(TipCards, ImageTipOpenedWithoutItsImageRemembersNoHeight) {
    // The image address points back at the local machine, so the failing load needs no outside
    // network.
    open("play_landing_page", R"(<corvane><page type="generic" page_title="Tips"/>
  <card type="tip_card_external_image" name="lost" title="Lost">
    <data_objects><data_object><external_link title="Open" url="varnello://x?page=home_page"
      image="http://127.0.0.1:1/lost.png"/></data_object></data_objects>
  </card></corvane>)");
    auto [tip, row] = expandableTip("lost");
    ASSERT_TRUE(tip && row);
    row->expandButton()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    settle();
    EXPECT_FALSE(std::dynamic_pointer_cast<VQUTransitionImageView>(row->hiddenView()));
    // The open height follows the same sum as with an image, here with the placeholder's height in
    // it.
    EXPECT_DOUBLE_EQ(tip->rowHeight(), row->visibleContentHeight() + row->hiddenView()->frame().height() + 49);
    EXPECT_TRUE(platform::UserDefaults::standardUserDefaults().objectForKey("LostImage").isNull());
}

// Tip cards built from content directly, without a page.
class TipCardUnits : public ::testing::Test {
protected:
    static std::shared_ptr<PeravoExternalLink> link(const std::string& title) {
        return PeravoExternalLink::initWithAttributes({{"title", platform::Value(title)}}, nullptr);
    }
    // Builds a content source with one data object per body, each an array of links. The objects
    // add up, so two bodies make two tips. The height limit travels in an object of its own, as
    // text in a dictionary; without a value no such object is added.
    std::shared_ptr<VQUQuillonetTipCardController> controller(const std::vector<std::string>& bodies,
                                                              std::optional<std::string> maxBody, bool footer = true) {
        VQUQuillonetTipCardKinds::registerKinds();
        auto content = std::make_shared<VQFQuillonetTipCardContentDataSource>();
        content->initWithXMLAttributes({{"type", platform::Value("quillonet_tips_card")}});
        for (const auto& body : bodies) {
            auto object = VQFDataObject::initWithXMLAttributes({});
            object->setParsedDataType(VQFDataObjectDataTypeExternalLinks);
            object->setIsArray(true);
            // The order carries the meaning: the first link is the title, the second the body and
            // the third, if present, the footer.
            std::vector<std::shared_ptr<platform::Archivable>> links{link("Say"), link(body)};
            if (footer) links.push_back(link("More"));
            object->setParsedDataObject(links);
            content->setParsedDataObject(object);
        }
        if (maxBody) {
            auto object = VQFDataObject::initWithXMLAttributes({});
            object->setParsedDataType(VQFDataObjectDataTypeDictionary);
            object->setParsedDataObject(platform::Dictionary{{"max_body_height", platform::Value(*maxBody)}});
            content->setParsedDataObject(object);
        }
        return std::make_shared<VQUQuillonetTipCardController>(content);
    }
    // Must use the same font and drawing call as the controller's measuring, or the exact
    // comparisons in the tests would fail.
    static double heightAt(const std::string& text, double size, double width) {
        platform::TextAttributes attributes;
        attributes.font = platform::Font::fontWithName("HelveticaNeue", size);
        return VQFDrawing::calculateHeightForMultilineDrawing(platform::AttributedString(text, attributes), width);
    }
    static double bodyFontSize(const VQFTip& tip) {
        return tip.bodyTitleAttributedString()->runs().front().attributes.font->pointSize();
    }

    platform::TestEnvironment env_;
    std::vector<std::string> events_;
};

TEST_F(TipCardUnits, BodiesShrinkUntilTheyFitOrReachTheMinimum) {
    const std::string text = "Play the song that goes like this one from the summer";
    const double width = 284;
    // If both sizes gave the same height, the first case below would already fit at 22 and never
    // reach 21.
    ASSERT_GT(heightAt(text, 22, width), heightAt(text, 21, width)) << "the fixture must need the shrinking";
    struct Case {
        std::optional<std::string> maxBody;
        double size;
    };
    // A limit equal to the height at 21 stops there, because 22 is too tall. A limit of 1 can't be
    // met, so shrinking ends at 18, and having no limit also gives 18.
    const Case cases[] = {{std::to_string(heightAt(text, 21, width)), 21}, {"1", 18}, {std::nullopt, 18}};
    for (const Case& c : cases) {
        // Measuring changes the fonts of the tips, so each case starts from a new controller.
        auto tips = controller({"Short", text}, c.maxBody);
        auto content = std::dynamic_pointer_cast<VQFQuillonetTipCardContentDataSource>(tips->contentDataSource());
        EXPECT_EQ(tips->measureTipBodies(content->tips(), width), heightAt(text, c.size, width));
        EXPECT_EQ(bodyFontSize(*content->tips()[0]), c.size) << "every body takes the final font";
        EXPECT_EQ(bodyFontSize(*content->tips()[1]), c.size);
        EXPECT_TRUE(tips->showMoreButton());
    }
    auto none = controller({}, std::nullopt);
    EXPECT_EQ(none->measureTipBodies({}, width), 0);
    EXPECT_FALSE(none->showMoreButton());
}

TEST_F(TipCardUnits, RowCentresTitleAndBodyAboveTheViewMoreBar) {
    for (const bool viewMore : {true, false}) {
        auto row = VQUCardRow::create<VQUQuillonetTipCardRow>("r");
        row->titleButton()->setTitle("Try saying", platform::ControlStateNormal);
        row->setPreferredSubtitleHeight(60);
        // A maximum of 0 means no limit, so the preferred 60 applies if there is room; a maximum
        // of 40 cuts it to 40.
        row->setMaximumSubtitleHeight(viewMore ? 0 : 40);
        row->setShouldShowViewMore(viewMore);
        row->setFrame({0, 0, 320, 170});
        row->layoutSubviews();
        const double t = row->titleButton()->titleLabel()->sizeThatFits({284, 1000}).height;
        const double s = viewMore ? std::min(60.0, 170 - t - 49) : 40;
        const double bar = viewMore ? 49 : 0;
        // Title, a gap of 12 and body are centred as one block in what the bar leaves free. With
        // the bar and a title of 20, y is 121 / 2 - 92 / 2 = 14.5 and the body starts at 46.5.
        const double y = (170 - bar) / 2 - (t + s + 12) / 2;
        EXPECT_EQ(row->titleButton()->frame(), (platform::Rect{18, y, 284, t}));
        EXPECT_EQ(row->subtitleRotatingView()->frame(), (platform::Rect{18, y + t + 12, 284, s}));
        EXPECT_EQ(row->subtitleButton()->frame(), (platform::Rect{0, 0, 284, s}));
        if (viewMore) {
            // The bar takes the bottom 49 of 170, hence y 121. The line and the button are placed
            // relative to the bar: (49 - 42) / 2 gives the 3.5.
            EXPECT_EQ(row->viewMoreContainerView()->frame(), (platform::Rect{8, 121, 304, 49}));
            EXPECT_EQ(row->separatorLine()->frame(), (platform::Rect{0, 0, 304, 1}));
            EXPECT_EQ(row->viewMoreButton()->frame(), (platform::Rect{0, 3.5, 294, 42}));
        }
    }
}

TEST_F(TipCardUnits, ASingleTipTypesNothingAndLogsItsDisplayOnce) {
    VQUUiEventRecorder::setSink(
        [this](const VQUUiEvent& e) { events_.push_back(e.impression.value_or("") + " " + e.uiElement.value_or("")); });
    auto tips = controller({"Play some jazz"}, "200", false);
    auto content = std::dynamic_pointer_cast<VQFQuillonetTipCardContentDataSource>(tips->contentDataSource());
    tips->measureTipBodies(content->tips(), 284);
    auto row = VQUCardRow::create<VQUQuillonetTipCardRow>("r");
    tips->showCurrentTip(*row);
    // With one tip the next one is the same, and showing it again must not log a second display.
    tips->showNextTip();
    tips->showCurrentTip(*row);
    EXPECT_EQ(row->subtitleRotatingView()->queryLabel()->attributedText().string(), "Play some jazz");
    EXPECT_EQ(events_, (std::vector<std::string>{"display quillonetTipTitle", "display quillonetTipBody"}));
    EXPECT_TRUE(row->viewMoreContainerView()->isHidden());
    env_.advance(3);
    EXPECT_FALSE(row->subtitleRotatingView()->isAnimating()) << "nothing typed: it finishes at once";
}

// An empty list is a valid state: the row keeps its height of 170, nothing is typed, and
// showNextTip stays at 0, where a wrap by remainder would divide by zero.
TEST_F(TipCardUnits, NoTipsShowAnEmptyRow) {
    auto tips = controller({}, std::nullopt);
    auto table = VQUCardTableView::initWithFrame({0, 0, 320, 480});
    auto row = VQUCardRow::create<VQUQuillonetTipCardRow>("r");
    tips->cardTableViewPrepareCardRow(*table, *row, 0, 0, nullptr, nullptr);
    EXPECT_EQ(tips->preferredQueryHeight(), 0);
    EXPECT_FALSE(row->subtitleRotatingView()->isAnimating());
    EXPECT_EQ(tips->cardTableViewHeightForRowInSection(*table, 0, 0, nullptr, 320, nullptr), 170.0);
    tips->showNextTip();
    EXPECT_EQ(tips->currentTipIndex(), 0);
}

} // namespace tip_cards_test
