/*
 * Opens a landing page that has a microphone button and checks when its two tutorials appear: a
 * coach mark laid over the window, and a bubble that goes through the overlay presenter. The
 * fixture puts a recording presenter on the assistant singleton, turns the server switch on in
 * user defaults and shows the page in a navigation controller. Tests store the shown-once flag and
 * the bubble's counter before they open the page, because the first appearance already acts on
 * them. Later reveals come from the notification about the server switch or from a direct call to
 * revealButton.
 */
#include "Classes/assistant/VQDQuilloManager.h"
#include "Classes/assistant/tips/VQUGenericWithMicrophonePageViewController.h"
#include "Classes/assistant/tips/VQUQuillonetTipCardKinds.h"
#include "Classes/cards/ServiceCardPage.h"
#include "Classes/cards/VQUCardTableView.h"
#include "Classes/ui/VQUCalloutTutorial.h"
#include "Classes/ui/VQUIAssistant.h"
#include "Classes/ui/VQUTranslucentTopBar.h"
#include "Classes/ui/VQUWindowAlertPresenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "support/TextBytes.h"

#include <algorithm>

namespace microphone_page_test {

using Page = VQUGenericWithMicrophonePageViewController;

// The app-wide window controller's overlay side: records the overlays it shows.
class MicrophoneOverlayWindow : public VQUWindowAlertPresenter {
public:
    // Alerts play no part in these tests, so the alert methods do nothing and drop their
    // completions.
    void presentAlertViewController(const platform::ViewControllerPtr&, platform::Size,
                                    std::weak_ptr<VQUAlertViewControllerDelegate>, bool, Completion, bool) override {}
    void presentAlertViewControllerInRect(const platform::ViewControllerPtr&, platform::Rect, const platform::ViewPtr&,
                                          std::weak_ptr<VQUAlertViewControllerDelegate>, bool, Completion, bool, bool) override {}
    bool isAlertViewControllerPresent(const platform::ViewControllerPtr&) const override { return false; }
    void dismissAlertViewController(const platform::ViewControllerPtr&, bool, Completion) override {}
    void resizeAlertViewController(const platform::ViewControllerPtr&, platform::Size, bool, bool, Completion) override {}
    platform::ViewPtr windowView() const override { return view; }
    // Keeps only the key, or an empty string for an overlay without one, so a test can tell the
    // bubble by its counter key and see how often it came up. The completion is dropped, so
    // nothing that waits for the end of the presentation runs here.
    void presentOverlay(const platform::ViewControllerPtr& overlay, bool, const std::optional<std::string>& key,
                        Completion) override {
        shown.push_back(key.value_or(""));
    }
    // Runs the completion before returning, as if the overlay had gone without animation.
    void dismissOverlay(const platform::ViewControllerPtr&, bool, Completion completion) override {
        if (completion) completion();
    }
    // The coach mark becomes a subview of this view, so the 375 by 667 size is also the basis of
    // the button frame expected further down.
    platform::ViewPtr view = std::make_shared<platform::View>(platform::Rect(0, 0, 375, 667));
    std::vector<std::string> shown;
};

// The two placeholders stand where an attribute belongs. Both must be present in any XML given to
// openMicrophonePage: it looks them up without checking, and std::string::replace throws when find
// returned npos.
constexpr const char* kMicrophonePageTutorials = R"(<corvane><page type="linear_with_scroll_title_bar" page_title="Play"/>
  <data_objects>
    <data_object name="play_page_quillonet_overlay_tutorial"><tutorial title="Tap" %CTA%/></data_object>
    <data_object name="play_page_quillonet_text_tutorial"><tutorial title="Try it" %NUM%/></data_object>
  </data_objects>
  <card type="quillonet_tips_card" name="voice_tips"/></corvane>)";

class MicrophonePage : public ServiceCardPage {
protected:
    // The card kinds are registered before a page is opened, since the page XML holds a
    // quillonet_tips_card. The switch starts on; a test that wants it off sets it before it opens
    // the page.
    MicrophonePage() {
        VQUQuillonetTipCardKinds::registerKinds();
        VQUIAssistant::sharedInstance()->setAppWideWindowViewController(window_controller_);
        defaults().setBool(true, VQDQuilloManager::kEnabledByServerKey);
    }
    // The assistant is a singleton that outlives the fixture, so state set on it here would
    // otherwise carry over into the next test.
    ~MicrophonePage() override { VQUIAssistant::resetForTesting(); }
    static platform::UserDefaults& defaults() { return platform::UserDefaults::standardUserDefaults(); }

    // The page as the page map makes it; its server page is the given XML (or the local
    // service's), after the page map's template.
    void openMicrophonePage(std::optional<std::string> tutorials = std::nullopt, std::string cta = "cta=\"Got it\"",
                            std::string num = "num=\"1\"") {
        auto page = std::make_shared<Page>("", "method=getPage&page=play_landing_page", "play_landing_page");
        microphone_ = page;
        // Each placeholder is five characters long, hence the 5. An empty cta or num leaves the
        // tutorial without that attribute, which is how tests get a missing call to action or
        // frequency.
        if (tutorials) {
            std::string xml = *tutorials;
            xml.replace(xml.find("%CTA%"), 5, cta);
            xml.replace(xml.find("%NUM%"), 5, num);
            page->setOverrideFetchedXMLWith(xml);
        }
        // Stands in for the real voice search and records the view each search was started from.
        page->setVoiceSearchStarter([this](const std::shared_ptr<platform::View>& source) { voiceSources_.push_back(source); });
        page_ = page;
        navigation_ = platform::NavigationController::withRootViewController(page_);
        window_ = std::make_shared<platform::Window>(platform::Rect{0, 0, 375, 667});
        window_->setRootViewController(navigation_);
        window_->makeKeyAndVisible();
        // Lets the first load finish before the server's page is handed over, so the two updates
        // reach the page one after the other.
        settle();
        // The server's page second, as after the page map's template.
        page->pageController()->updateWithPageXMLData(testsupport::bytes(page->overrideFetchedXMLWith().value_or(
            "<corvane><page type=\"linear_with_scroll_title_bar\" page_title=\"Play\"/></corvane>")));
        settle();
    }
    // Matches the whole event text, including the closing dash, so an event that only begins the
    // same way is not counted.
    long count(const std::string& event) const { return std::count(events_.begin(), events_.end(), event); }

    std::shared_ptr<MicrophoneOverlayWindow> window_controller_ = std::make_shared<MicrophoneOverlayWindow>();
    std::shared_ptr<Page> microphone_;
    std::vector<std::shared_ptr<platform::View>> voiceSources_;
};

// With neither the flag nor a count stored, one reveal brings up both tutorials. The coach mark
// stores its shown-once flag, and the bubble passes its frequency check because the first count,
// 1, is a multiple of num, which is 1 here.
TEST_F(MicrophonePage, FirstRevealShowsTheCoachMarkThenTheBubble) {
    openMicrophonePage(kMicrophonePageTutorials);
    ASSERT_EQ(microphone_->pageUpdateState(), 2u);
    EXPECT_EQ(microphone_->navBar()->rightButton(), microphone_->okQuilloButton());
    EXPECT_EQ(microphone_->okQuilloButton()->alpha(), 1);
    EXPECT_EQ(microphone_->okQuilloBarButtonHaloImageView()->alpha(), 1);
    auto coach = microphone_->okQuilloBlockingTutorial();
    ASSERT_TRUE(coach);
    EXPECT_EQ(coach->superview(), window_controller_->view);
    EXPECT_TRUE(defaults().boolForKey(Page::kBlockingTutorialShownOnceKey));
    EXPECT_EQ(window_controller_->shown, (std::vector<std::string>{Page::kShownCountKey})) << "then the bubble";
    EXPECT_EQ(count("display quillonetStart -"), 1);
    EXPECT_EQ(count("display tutorialButton -"), 1);
    EXPECT_EQ(count("display quillonetTutorial -"), 1);
    EXPECT_FALSE(microphone_->tutorialToShow());

    // The event is sent straight to the button, so this checks the button's link to the voice
    // search starter and not whether a touch would get past the coach mark.
    microphone_->okQuilloButton()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    EXPECT_EQ(voiceSources_, (std::vector<std::shared_ptr<platform::View>>{microphone_->okQuilloButton()}));

    // The call to action is the first subview that does not let touches through. The local pointer
    // keeps the coach mark alive after the page lets go of it, so its superview can still be
    // checked after the tap.
    ASSERT_TRUE(coach->nonPassthroughSubviews());
    auto cta = std::dynamic_pointer_cast<platform::Button>(coach->nonPassthroughSubviews()->front());
    ASSERT_TRUE(cta);
    cta->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    settle();
    EXPECT_FALSE(microphone_->okQuilloBlockingTutorial());
    EXPECT_FALSE(coach->superview());
    EXPECT_EQ(count("tap tutorialButton -"), 1);
}

// The stored flag and count keep both tutorials away when the page opens. A name set in
// tutorialToShow then overrides the flag or the frequency for that tutorial alone and is cleared
// once used, so it serves for a single reveal.
TEST_F(MicrophonePage, NamedTutorialsShowWhatTheirCountersWouldNot) {
    defaults().setBool(true, Page::kBlockingTutorialShownOnceKey);
    defaults().setInteger(0, Page::kShownCountKey); // 1 after the appearance: not a multiple of 3
    openMicrophonePage(kMicrophonePageTutorials, "cta=\"Got it\"", "num=\"3\"");
    EXPECT_FALSE(microphone_->okQuilloBlockingTutorial());
    EXPECT_TRUE(window_controller_->shown.empty());

    // Set the name before posting: the notification makes the page reveal its button again, and
    // that reveal uses up the name.
    auto reveal = [&](const char* name) {
        microphone_->setTutorialToShow(std::string(name));
        platform::NotificationCenter::defaultCenter().post(VQDQuilloManager::kQuilloEnabledByServerStateChangedNotification);
        settle();
    };
    reveal(Page::kOverlayTutorialKey);
    EXPECT_TRUE(microphone_->okQuilloBlockingTutorial()) << "named: shown again";
    EXPECT_FALSE(microphone_->tutorialToShow());
    EXPECT_TRUE(window_controller_->shown.empty()) << "the bubble still goes by its count";
    reveal(Page::kTextTutorialKey);
    EXPECT_EQ(window_controller_->shown.size(), 1u);
    EXPECT_FALSE(microphone_->tutorialToShow());
}

TEST_F(MicrophonePage, TheBubbleFollowsItsFrequency) {
    // num is the whole attribute text, and empty means no attribute. countBefore is the stored
    // count before the page opens, so the page checks one more than that. named asks for a second
    // reveal with the bubble named.
    struct Case {
        std::string num;
        std::int64_t countBefore;
        bool named;
        bool shown;
    };
    // The appearance adds one before the check: with a num of 3, counts of 2, 5 and 8 become 3, 6
    // and 9 and show the bubble, while 3 becomes 4 and does not. Without num even a named bubble
    // stays away. With 0 it appears only when named, and a num that is not a number shows nothing
    // at a count of 5.
    const Case cases[] = {{"num=\"3\"", 2, false, true},  {"num=\"3\"", 5, false, true}, {"num=\"3\"", 8, false, true},
                          {"num=\"3\"", 3, false, false}, {"", 2, true, false},          {"num=\"0\"", 0, false, false},
                          {"num=\"0\"", 0, true, true},   {"num=\"x\"", 4, false, false}};
    for (const Case& c : cases) {
        // Defaults and recorder are shared by the cases, and opening a page changes them, so they
        // are set afresh each time. The flag keeps the coach mark out of the way.
        defaults().setBool(true, Page::kBlockingTutorialShownOnceKey);
        defaults().setInteger(c.countBefore, Page::kShownCountKey);
        window_controller_->shown.clear();
        openMicrophonePage(kMicrophonePageTutorials, "", c.num);
        // The page has already had one reveal without a name. The unnamed case with num 0 proves
        // that such a reveal shows nothing, so the single bubble expected in the named case comes
        // from this call.
        if (c.named) {
            microphone_->setTutorialToShow(std::string(Page::kTextTutorialKey));
            microphone_->revealButton();
        }
        EXPECT_EQ(window_controller_->shown.size(), c.shown ? 1u : 0u) << c.num << " after " << c.countBefore;
    }
}

// The page looks at the switch when it opens and again when the state notification arrives. The
// default must therefore be changed before the notification is posted, or the page would act on
// the old value.
TEST_F(MicrophonePage, TheServerSwitchTakesTheButtonAway) {
    defaults().setBool(false, VQDQuilloManager::kEnabledByServerKey);
    openMicrophonePage(kMicrophonePageTutorials);
    EXPECT_FALSE(microphone_->navBar()->rightButton());
    EXPECT_FALSE(microphone_->okQuilloBlockingTutorial());
    EXPECT_TRUE(window_controller_->shown.empty());
    defaults().setBool(true, VQDQuilloManager::kEnabledByServerKey);
    platform::NotificationCenter::defaultCenter().post(VQDQuilloManager::kQuilloEnabledByServerStateChangedNotification);
    settle();
    EXPECT_EQ(microphone_->navBar()->rightButton(), microphone_->okQuilloButton());
    // The tutorial held back while the switch was off is not lost: it comes with the first reveal
    // that the switch allows.
    EXPECT_TRUE(microphone_->okQuilloBlockingTutorial());
    defaults().setBool(false, VQDQuilloManager::kEnabledByServerKey);
    platform::NotificationCenter::defaultCenter().post(VQDQuilloManager::kQuilloEnabledByServerStateChangedNotification);
    settle();
    EXPECT_FALSE(microphone_->navBar()->rightButton());
    // An empty right button in the bar would not prove that the views are gone, so the button and
    // its halo are each checked for a superview.
    EXPECT_FALSE(microphone_->okQuilloButton()->superview());
    EXPECT_FALSE(microphone_->okQuilloBarButtonHaloImageView()->superview());
}

TEST_F(MicrophonePage, ACoachMarkWithoutCallToActionHasAnEmptyBorderedButton) {
    openMicrophonePage(kMicrophonePageTutorials, "");
    auto coach = microphone_->okQuilloBlockingTutorial();
    ASSERT_TRUE(coach && coach->nonPassthroughSubviews());
    const auto frame = coach->nonPassthroughSubviews()->front()->frame();
    // Without a title the button still measures 64 by 32. It is centred, with x = (375 - 64) / 2 =
    // 155.5, and y = 667 - 81 - 32 = 554 puts its bottom edge 81 above the bottom of the view.
    EXPECT_EQ(frame, (platform::Rect{(375 - 64) / 2.0, 667 - 81 - 32, 64, 32}));
}

TEST_F(MicrophonePage, TheCoachMarksLongTitleWrapsWholeInItsBaseFont) {
    std::string xml = kMicrophonePageTutorials;
    // The 11 is the length of the attribute being replaced, quotes included. The bold tags are
    // escaped because XML allows no bare less-than sign in an attribute value; the parser turns
    // them back into markup.
    xml.replace(xml.find("title=\"Tap\""), 11, "title=\"Tap the microphone and &lt;b&gt;say what to play&lt;/b&gt;\"");
    openMicrophonePage(xml);
    auto coach = microphone_->okQuilloBlockingTutorial();
    ASSERT_TRUE(coach && !coach->callouts().empty());
    // Lay out first: the label's frame and the number of lines depend on the width that layout
    // gives it.
    coach->layoutIfNeeded();
    const auto& label = coach->callouts().front()->tutorialTextLabel();
    EXPECT_EQ(label->font()->pointSize(), 26) << "the plain words as large as the bold ones";
    const auto shown = label->textMetrics();
    EXPECT_FALSE(shown.truncated);
    EXPECT_GT(shown.lineCount, 1);
    EXPECT_LE(label->frame().maxX(), 375);
}

TEST_F(MicrophonePage, TheFirstCardStartsBelowTheBar) {
    openMicrophonePage(kMicrophonePageTutorials);
    std::vector<std::shared_ptr<VQUCardController>> cards;
    for (const auto& container : microphone_->pageController()->cardControllerContainers())
        cards.push_back(container->cardController);
    ASSERT_FALSE(cards.empty());
    const double gap = microphone_->pageController()->cardTableView()->interCardGap();
    // The first card's gap is the bar height on top of the table's usual gap, so the card is not
    // covered by the bar before the user scrolls.
    EXPECT_EQ(microphone_->gapAboveCard(*cards[0], 0, cards), Page::barHeight() + gap);
}

TEST_F(MicrophonePage, ScrollingOneBarHeightMakesTheBarOpaque) {
    openMicrophonePage(kMicrophonePageTutorials);
    auto table = microphone_->pageController()->cardTableView();
    ASSERT_TRUE(table);
    table->tableView()->setContentOffset({0, Page::barHeight()});
    // Calls the scroll callback directly, so the result does not depend on the table reporting the
    // new offset. One bar height is where the fade is complete: title and background have reached
    // full alpha, and the halo, fully visible on opening, is down to 0.
    microphone_->scrollViewDidScroll(*table->tableView());
    EXPECT_EQ(microphone_->navBar()->titleLabel()->alpha(), 1);
    EXPECT_EQ(microphone_->okQuilloBarButtonHaloImageView()->alpha(), 0);
    EXPECT_EQ(microphone_->navBar()->backgroundColor()->alpha(), 1);
    EXPECT_EQ(microphone_->navBar()->titleLabel()->text(), "Play");
}

} // namespace microphone_page_test
