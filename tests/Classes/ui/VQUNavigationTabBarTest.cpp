/*
 * Drives the tab bar with touches sent through a window and checks the effect on the navigation
 * stack, the selection and the logged events. The fixture's hooks build named pages, scroll them,
 * count the starts of listening and record each event. A tap on Home can scroll, listen or load a
 * new page, depending on what is selected and what lies on the stack. Other tests cover the
 * heights, the long press, the stored dots and the bounce. Window insets and hooks must be in
 * place before the bar is first used.
 */
#include "Classes/ui/VQUNavigationTabBar.h"

#include "Classes/ui/UIViewController+AdditionalProperties.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/KeyframeAnimation.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace platform;

namespace {

using Tab = VQUTabIdentifier;

// A landing page as the page manager would build it; it scrolls to its top when asked.
struct FakePage : ViewController {
    // The parameter hides the member and has been moved from by the time the body runs, so the
    // identity is set from this->name.
    explicit FakePage(std::string name) : name(std::move(name)) { setLogGAEventPageIdentity(*this, this->name); }
    std::string name;
};

struct UiEvent {
    std::string page, element, impression;
    Dictionary extra;
    // Compares the extra values as well, so a long press differs from a plain tap on the same
    // element.
    bool operator==(const UiEvent&) const = default;
};

// The bar at the bottom of a 375 x 667 window over a navigation controller, with recording hooks.
struct TabBarFixture {
    TestEnvironment env;
    std::shared_ptr<Window> window = std::make_shared<Window>(Rect(0, 0, 375, 667));
    std::shared_ptr<NavigationController> navigation;
    std::vector<std::string> built;    // landing pages built, by name
    std::vector<std::string> scrolled; // pages asked to scroll to the top
    int autolistens = 0;
    std::vector<UiEvent> events;
    // Set to false, the landing page hook gives null and records nothing in built.
    bool buildPages = true;
    std::shared_ptr<VQUNavigationTabBar> bar;

    explicit TabBarFixture(double bottomInset = 0) {
        // The insets and the key window come first, because the bar's height takes in the bottom
        // inset and is fixed at first use.
        window->setSafeAreaInsets({0, 0, bottomInset, 0});
        window->makeKeyAndVisible();
        navigation = NavigationController::withRootViewController(std::make_shared<FakePage>("home_simple"));
        window->setRootViewController(navigation);
        VQUNavigationTabBarHooks hooks;
        hooks.navigationController = [this] { return navigation; };
        hooks.landingPage = [this](const std::string& name) -> std::shared_ptr<ViewController> {
            if (!buildPages) return nullptr;
            built.push_back(name);
            return std::make_shared<FakePage>(name);
        };
        hooks.scrollPageToTop = [this](ViewController& page, std::function<void()> completion) {
            auto* fake = dynamic_cast<FakePage*>(&page);
            // False tells the bar that the page cannot scroll. A page that can runs the completion
            // at once, so tests need not wait for a scroll.
            if (!fake) return false;
            scrolled.push_back(fake->name);
            if (completion) completion();
            return true;
        };
        hooks.submitAutolistenLink = [this] { ++autolistens; };
        hooks.logUiEvent = [this](const std::string& page, const std::string& element, const std::string& impression,
                                  const Dictionary& extra) {
            events.push_back({page, element, impression, extra});
        };
        // Creating the bar already logs three displays, so the hooks must be set before the
        // instance is asked for.
        VQUNavigationTabBar::setHooks(std::move(hooks));
        bar = VQUNavigationTabBar::sharedInstance();
        bar->setHidden(false);
        const double h = VQUNavigationTabBar::tabBarHeight();
        // Sits on the window's lower edge: with a height of 56 it starts at 611.
        bar->setFrame({0, 667 - h, 375, h});
        window->addSubview(bar);
        window->layoutIfNeeded();
    }

    // Taps a point given in the bar's coordinates.
    void tapInBar(Point point) { window->tap(bar->convertPointToView(point, nullptr)); }
    void tapTab(Tab tab) {
        const Rect frame = bar->tabView(tab)->frame();
        tapInBar({frame.x() + frame.width() / 2, frame.y() + frame.height() / 2});
    }
    std::vector<std::string> stack() const {
        std::vector<std::string> names;
        for (const auto& c : navigation->viewControllers()) {
            auto* page = dynamic_cast<FakePage*>(c.get());
            // The empty name keeps the place of such a screen in the stack, so the depth can still
            // be compared.
            names.push_back(page ? page->name : ""); // a screen that is no page
        }
        return names;
    }
    Tab selected() const { return bar->tabIdentifiers()[static_cast<std::size_t>(bar->previousSelectedTabBarItemIndex())]; }
};

TEST(VQUNavigationTabBarTest, LaysOutTheRaisedHomeTabAndTakesTouchesAboveTheBarOnlyThere) {
    TabBarFixture f;
    EXPECT_EQ(VQUNavigationTabBar::tabBarHeight(), 56);
    EXPECT_EQ(VQUNavigationTabBar::tabBarImageHeightWithoutDropShadow(), 49);
    // The widths 158 + 59 + 158 fill the 375. Home begins 14 above the bar and is 14 taller, 70
    // against 56, so that all tabs end at the same bottom edge.
    EXPECT_EQ(f.bar->tabView(Tab::history)->frame(), Rect(0, 0, 158, 56));
    EXPECT_EQ(f.bar->tabView(Tab::home)->frame(), Rect(158, -14, 59, 70));
    EXPECT_EQ(f.bar->tabView(Tab::play)->frame(), Rect(217, 0, 158, 56));
    // Both points lie 10 above the bar; x 180 falls within Home's 158 to 217, x 50 above History.
    EXPECT_TRUE(f.bar->pointInside({180, -10}));
    EXPECT_FALSE(f.bar->pointInside({50, -10}));

    // With a page pushed, a Home tap builds a new landing page, so built shows whether the touch
    // arrived.
    f.navigation->pushViewController(std::make_shared<FakePage>("track_page"), false);
    f.tapInBar({50, -10});
    EXPECT_TRUE(f.built.empty()) << "a touch above History does not reach the bar";
    f.tapInBar({180, -10});
    EXPECT_EQ(f.built, (std::vector<std::string>{"home_simple"}));
    EXPECT_EQ(f.events.back(), (UiEvent{"home_simple", "navPlayer", "display", {}}));
}

TEST(VQUNavigationTabBarTest, HeightsAddTheKeyWindowsBottomInsetOnce) {
    TabBarFixture f(34);
    // The inset of 34 is added to each height: 56 becomes 90, 49 becomes 83 and 70 becomes 104.
    EXPECT_EQ(VQUNavigationTabBar::tabBarHeight(), 90);
    EXPECT_EQ(VQUNavigationTabBar::tabBarImageHeightWithoutDropShadow(), 83);
    EXPECT_EQ(VQUNavigationTabBar::homeTabHeight(), 104);
    f.window->setSafeAreaInsets({});
    EXPECT_EQ(VQUNavigationTabBar::tabBarHeight(), 90) << "fixed at first use";
    EXPECT_EQ(f.bar->tabView(Tab::home)->frame(), Rect(158, -14, 59, 104));
}

TEST(VQUNavigationTabBarTest, TapsSelectScrollOrStartListeningAsTheStackAndSelectionSay) {
    // One action and what must hold after it. The scrolled pages and the count of listening starts
    // belong to this step alone; stack and selection carry over to the next.
    struct Step {
        const char* what;
        std::function<void(TabBarFixture&)> act;
        std::vector<std::string> stack;
        Tab selected;
        std::vector<std::string> scrolled;
        int autolistens;
    };
    auto tap = [](Tab tab) { return [tab](TabBarFixture& f) { f.tapTab(tab); }; };
    auto push = [](TabBarFixture& f) { f.navigation->pushViewController(std::make_shared<FakePage>("track_page"), false); };
    // The order matters, as each step starts from the stack and selection left by the one before.
    // The same tap on Home scrolls and listens on the bare home page, but only loads a page when
    // something has been pushed or another tab was selected.
    const std::vector<Step> steps = {
        {"Home on the home page alone: scroll, then listen", tap(Tab::home), {"home_simple"}, Tab::home, {"home_simple"}, 1},
        {"another tab: its landing page", tap(Tab::history), {"history_landing_page"}, Tab::history, {}, 0},
        {"the selected History alone: scroll only",
         tap(Tab::history),
         {"history_landing_page"},
         Tab::history,
         {"history_landing_page"},
         0},
        {"Charts", tap(Tab::play), {"play_landing_page"}, Tab::play, {}, 0},
        {"a pushed page", push, {"play_landing_page", "track_page"}, Tab::play, {}, 0},
        {"the selected tab with pages pushed: a fresh landing page", tap(Tab::play), {"play_landing_page"}, Tab::play, {}, 0},
        {"back home", tap(Tab::home), {"home_simple"}, Tab::home, {}, 0},
        {"selected by code on the home page: scroll, never listen",
         [](TabBarFixture& f) { f.bar->selectTabWithIdentifier(Tab::home); },
         {"home_simple"},
         Tab::home,
         {"home_simple"},
         0},
        {"pushed on Home", push, {"home_simple", "track_page"}, Tab::home, {}, 0},
        {"Home with pages pushed: a fresh home page, no listening", tap(Tab::home), {"home_simple"}, Tab::home, {}, 0},
        {"Home on a home screen that does not scroll (the launch's stand-in): listen at once",
         [tap](TabBarFixture& f) {
             // A plain ViewController is no FakePage, so the scroll hook answers false and nothing
             // is recorded as scrolled; listening must start all the same.
             f.navigation->setViewControllers({std::make_shared<ViewController>()}, false);
             tap(Tab::home)(f);
         },
         {""},
         Tab::home,
         {},
         1},
    };
    TabBarFixture f;
    for (const Step& step : steps) {
        // These two are reset for each step, while built is left to grow and is checked as a whole
        // at the end.
        f.scrolled.clear();
        f.autolistens = 0;
        step.act(f);
        EXPECT_EQ(f.stack(), step.stack) << step.what;
        EXPECT_EQ(f.selected(), step.selected) << step.what;
        EXPECT_EQ(f.scrolled, step.scrolled) << step.what;
        EXPECT_EQ(f.autolistens, step.autolistens) << step.what;
    }
    // Five steps load a page: History, Charts, Charts again over the pushed page, and Home twice.
    // The taps that scroll or listen add nothing.
    EXPECT_EQ(f.built, (std::vector<std::string>{"history_landing_page", "play_landing_page", "play_landing_page", "home_simple",
                                                 "home_simple"}))
        << "every selection builds a new landing page";
    EXPECT_TRUE(f.bar->tabView(Tab::home)->isSelected());
    EXPECT_FALSE(f.bar->tabView(Tab::history)->isSelected());
}

TEST(VQUNavigationTabBarTest, TapsLogTheTopPagesNameAndCreationLogsThreeDisplays) {
    TabBarFixture f;
    // Stops the test here if events are missing, since the next lines index the first three.
    ASSERT_GE(f.events.size(), 3u);
    EXPECT_EQ(f.events[0], (UiEvent{"home_simple", "navHome", "display", {}}));
    EXPECT_EQ(f.events[1], (UiEvent{"home_simple", "navPlayer", "display", {}}));
    EXPECT_EQ(f.events[2], (UiEvent{"home_simple", "navHistory", "display", {}}));
    f.events.clear();
    f.tapTab(Tab::history);
    // The tap carries the page that was on top when the finger came down, the display the page
    // that replaced it.
    EXPECT_EQ(f.events, (std::vector<UiEvent>{{"home_simple", "navHistory", "tap", {}},
                                              {"history_landing_page", "navPlayer", "display", {}}}));
}

TEST(VQUNavigationTabBarTest, APageThatCannotBeBuiltOrAMissingNavigationKeepsThePage) {
    TabBarFixture f;
    f.buildPages = false;
    f.tapTab(Tab::history);
    // A landing page that comes back null must leave the selection alone too, or the bar would
    // mark a tab whose page is not shown.
    EXPECT_EQ(f.stack(), (std::vector<std::string>{"home_simple"}));
    EXPECT_EQ(f.selected(), Tab::home);
    auto hooks = VQUNavigationTabBar::hooks();
    hooks.navigationController = nullptr;
    VQUNavigationTabBar::setHooks(hooks);
    // Index 2 is a real tab but has no navigation to act on; 7 lies beyond the three tabs. Neither
    // may move the selection.
    f.bar->selectTabAtIndex(2);
    f.bar->selectTabAtIndex(7);
    EXPECT_EQ(f.selected(), Tab::home);
}

// A press held through the window: on Home past the press's duration it listens once, however
// long it is held, and the press is no tap; shorter, or beside Home, it stays a tap.
TEST(VQUNavigationTabBarTest, ALongPressBeginsOnlyOnHomeAndListensOnce) {
    const UiEvent longPress{"home_simple", "navHome", "tap", {{"interaction", Value("longPress")}}};
    const UiEvent homeTap{"home_simple", "navHome", "tap", {}};
    // The press's duration lies between 0.2 and 0.6 s. The short hold also listens once, but by
    // way of the tap, which scrolls the bare home page and then starts listening; the first event
    // tells the two apart.
    const struct {
        const char* what;
        Tab tab;
        double held;
        UiEvent first; // the first event logged
        int autolistens;
    } cases[] = {
        {"held on Home", Tab::home, 0.6, longPress, 1},
        {"held on Home for long", Tab::home, 5, longPress, 1},
        {"let go too soon: a tap on Home", Tab::home, 0.2, homeTap, 1},
        {"held beside Home: a tap there", Tab::history, 0.6, {"home_simple", "navHistory", "tap", {}}, 0},
    };
    for (const auto& c : cases) {
        TabBarFixture f;
        f.events.clear();
        const Rect frame = f.bar->tabView(c.tab)->frame();
        const Point at = f.bar->convertPointToView({frame.midX(), frame.midY()}, nullptr);
        f.window->touchDown(at);
        // Time passes while the finger is still down, so the long press fires before touchUp and
        // the lifting must not add a tap.
        f.env.advance(c.held);
        f.window->touchUp(at);
        ASSERT_FALSE(f.events.empty()) << c.what;
        EXPECT_EQ(f.events.front(), c.first) << c.what;
        // The count stays at 1 even after 5 s, so the press does not repeat while it is held.
        EXPECT_EQ(std::count(f.events.begin(), f.events.end(), longPress), c.first == longPress ? 1 : 0) << c.what;
        EXPECT_EQ(f.autolistens, c.autolistens) << c.what;
        EXPECT_TRUE(f.bar->longPressRecognizer().isEnabled()) << c.what;
        // Only the long press stores this flag. The last two rows expect it unset after two that
        // set it, so each case relies on starting with fresh defaults.
        EXPECT_EQ(UserDefaults::standardUserDefaults().boolForKey(VQUNavigationTabBar::kVQLDefaultKeyOMRButtonTappedOnce),
                  c.first == longPress)
            << c.what;
    }
}

TEST(VQUNavigationTabBarTest, DotsPersistUnderTheirOwnKeysAcrossARestart) {
    TabBarFixture f;
    auto& defaults = UserDefaults::standardUserDefaults();
    // A text where a boolean belongs. The restarted bar has to take it as no dot and write false
    // over it.
    defaults.setObject(Value("yes"), "VQUNavigationTabBar.VQUTabIdentifier.Optional(Play)");
    f.bar->setNotificationIndicatorIsShown(true, Tab::history, true);
    EXPECT_EQ(defaults.objectForKey("VQUNavigationTabBar.VQUTabIdentifier.Optional(History)"), Value(true));
    // Not set by this test: the bar stores a false of its own for a tab without a value.
    EXPECT_EQ(defaults.objectForKey("VQUNavigationTabBar.VQUTabIdentifier.Optional(Home)"), Value(false));

    // Creates a second bar instead of fetching the shared one, so its dots can come only from the
    // stored defaults.
    auto restarted = VQUNavigationTabBar::create();
    EXPECT_EQ(restarted->tabView(Tab::history)->notificationIndicatorImageView()->alpha(), 1);
    EXPECT_EQ(restarted->tabView(Tab::home)->notificationIndicatorImageView()->alpha(), 0);
    EXPECT_EQ(restarted->tabView(Tab::play)->notificationIndicatorImageView()->alpha(), 0) << "a text is no boolean";
    EXPECT_EQ(defaults.objectForKey("VQUNavigationTabBar.VQUTabIdentifier.Optional(Play)"), Value(false));
    // A tab without an identifier still gets a key, and one that cannot clash with the named tabs.
    EXPECT_EQ(VQUNavigationTabBar::VQUTabView::storageKey(std::nullopt), "VQUNavigationTabBar.VQUTabIdentifier.nil");
}

TEST(VQUNavigationTabBarTest, TheHistoryBounceRunsFiveKeyframesOverOneAndAHalfSeconds) {
    TabBarFixture f;
    // Keeps the bounce running until the clock is advanced, so its state can be looked at on the
    // way.
    View::setAnimationsRunOnClock(true);
    auto history = f.bar->tabView(Tab::history);
    f.bar->bounceHistoryTab(0.2);
    const auto& animation = KeyframeAnimation::lastAnimation();
    ASSERT_TRUE(animation);
    EXPECT_DOUBLE_EQ(animation->duration, 1.5);
    EXPECT_DOUBLE_EQ(animation->delay, 0.2);
    // Over 1.5 s these are 0, 0.25, 0.5, 1.0 and 1.25 s. Nothing starts at 3/6, so the third
    // keyframe has twice the time before the next one.
    const double starts[] = {0, 1.0 / 6, 2.0 / 6, 4.0 / 6, 5.0 / 6};
    ASSERT_EQ(animation->keyframes.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) EXPECT_NEAR(animation->keyframes[i].relativeStartTime, starts[i], 1e-12) << i;
    EXPECT_TRUE(history->isAnimating()) << "the keyframe blocks run at set-up";
    // The bounce also turns the History dot on and stores it, without a separate call.
    EXPECT_TRUE(history->storedNotificationIndicatorShown());
    EXPECT_EQ(history->notificationIndicatorImageView()->alpha(), 1);

    const Rect icon = history->imageView()->frame();
    // The new size would normally move the icon, so an unchanged frame shows that layout is held
    // back during the bounce.
    f.bar->setFrame({0, 500, 300, 56});
    f.window->layoutIfNeeded();
    EXPECT_EQ(history->imageView()->frame(), icon) << "no layout while bouncing";
    // The bounce ends at 0.2 s of delay plus 1.5 s, at 1.7 s: still running at 1.6, over at 1.8.
    f.env.advance(1.6);
    EXPECT_TRUE(history->isAnimating());
    f.env.advance(0.2);
    EXPECT_FALSE(history->isAnimating());
    EXPECT_FALSE(f.bar->tabFrameInWindow(Tab::history)->size.width == 0);
}

} // namespace
