/*
 * Checks the tab bar after a real launch: where it sits, which tab and page the own links select,
 * the return to Home after a long stay in the background, and the long press. The first fixture
 * swaps the landing pages for controllers that only know their page name, so a test can compare
 * names. The last test keeps the shipped pages, because it needs the real home page and its search
 * button.
 */
#include "AppShellTestFixture.h"

#include "Classes/app/VQDExternalLinkRequest.h"
#include "Classes/app/VQDExternalLinkRequestManager.h"
#include "Classes/app/VQUNavigationTabBarHookup.h"
#include "Classes/cardkinds/pages/VQUHomePageViewController.h"
#include "Classes/cards/VQUPageManager.h"
#include "Classes/ui/VQUGlobalTaskViewController.h"
#include "Classes/ui/VQUIAssistant.h"
#include "Classes/ui/VQUNavigationTabBar.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"

namespace {

// Landing pages until their controllers exist: a plain controller that knows its page name.
struct FakeLandingPage : platform::ViewController {
    explicit FakeLandingPage(std::string name) : name(std::move(name)) {}
    std::string name;
};

class TabBarHookupTest : public AppShellTest {
protected:
    TabBarHookupTest() { useFakeLandingPages(); }
    // Also after the launch, whose page kinds install their own builders.
    static void useFakeLandingPages() {
        // Covers the page types from 1 through the last one, both included. The class name is
        // dereferenced, so each type in that range needs an entry in the page map.
        for (VQFPageType type = 1; type <= kVQFPageTypeLast; ++type)
            VQUPageManager::registerPageBuilder(
                *VQUPageManager::controllerClassNameWithPageType(type),
                [](const VQUPageRequest& request) { return std::make_shared<FakeLandingPage>(request.pageName.value_or("")); });
    }
    // Gives an empty string when the top controller is not one of the fakes, so a comparison with
    // a page name fails instead of crashing.
    std::string topPage() const {
        auto top = VarnelloController::sharedInstance()->navigationController()->topViewController();
        auto* page = dynamic_cast<FakeLandingPage*>(top.get());
        return page ? page->name : "";
    }
    // Despite its name, the index is that of the tab selected last, which is the current one. It
    // indexes the identifiers directly, so a tab must have been selected before.
    VQUTabIdentifier selectedTab() const {
        auto bar = VQUNavigationTabBar::sharedInstance();
        return bar->tabIdentifiers()[static_cast<std::size_t>(bar->previousSelectedTabBarItemIndex())];
    }
};

TEST_F(TabBarHookupTest, TheLaunchShowsTheBarInTheGlobalTaskControllerAndOwnLinksSelectTabs) {
    platform::ApplicationHost& host = launch();
    // The launch has put the shipped builders in place over those from the constructor, so the
    // fakes are registered once more before a link opens a page.
    useFakeLandingPages();
    auto bar = VQUNavigationTabBar::sharedInstance();
    auto window = PeravoAppDelegate::sharedInstance()->window();
    window->layoutIfNeeded();
    EXPECT_FALSE(bar->isHidden());
    EXPECT_EQ(bar->superview(), VQUIAssistant::sharedInstance()->globalTaskViewController()->normalLevelContainerView());
    // The bar is 56 points high, spans the window and ends at its bottom edge: in a window 480
    // high it would start at 424. The frame is settled by the layout pass above.
    EXPECT_EQ(bar->frame(), platform::Rect(0, window->bounds().height() - 56, window->bounds().width(), 56));

    struct Case {
        const char* link;
        VQUTabIdentifier tab;
        const char* page;
    };
    // The Home link asks for home_page, but the page that opens is named home_simple. Home comes
    // last, so selecting it is a real change from the play tab.
    const Case cases[] = {
        {"varnello://www.varnello.net/?page=history_landing_page", VQUTabIdentifier::history, "history_landing_page"},
        {"varnello://www.varnello.net/?page=play_landing_page", VQUTabIdentifier::play, "play_landing_page"},
        {"varnello://www.varnello.net/?page=home_page", VQUTabIdentifier::home, "home_simple"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(host.openURL(c.link)) << c.link;
        env_.drain();
        EXPECT_EQ(selectedTab(), c.tab) << c.link;
        EXPECT_EQ(topPage(), c.page) << c.link;
    }

    // The return after the background time-out goes Home.
    EXPECT_TRUE(host.openURL("varnello://www.varnello.net/?page=history_landing_page"));
    env_.drain();
    ASSERT_EQ(selectedTab(), VQUTabIdentifier::history);
    host.enterBackground();
    env_.clock().advance(16 * 60);
    host.enterForeground();
    env_.drain();
    EXPECT_EQ(selectedTab(), VQUTabIdentifier::home);
    EXPECT_EQ(topPage(), "home_simple");
}

TEST_F(TabBarHookupTest, HoldingHomeSubmitsTheAutolistenLink) {
    launch();
    PeravoAppDelegate::sharedInstance()->window()->layoutIfNeeded();
    auto request = VQDExternalLinkRequestManager::requestForURLStr(std::string(VQUNavigationTabBarHookup::autolistenLink()));
    ASSERT_TRUE(request);
    EXPECT_EQ(request->className(), "VQDExternalLinkVarnelloLinkRequest");
    auto& press = VQUNavigationTabBar::sharedInstance()->longPressRecognizer();
    // The location goes in before the state, so the point is already set when Began is delivered.
    press.setLocation({180, 0});
    press.setState(platform::GestureState::Began);
    env_.drain();
    EXPECT_EQ(selectedTab(), VQUTabIdentifier::home);
    EXPECT_TRUE(defaults().boolForKey(VQUNavigationTabBar::kVQLDefaultKeyOMRButtonTappedOnce));
}

// The shipped page map and page kinds: the Home tab's page is the home page the launch shows.
using HomeTabTest = AppShellTest;

TEST_F(HomeTabTest, TheHomeTabShowsTheLaunchsHomePageWhoseMagnifyingGlassOpensTheTextSearch) {
    platform::ApplicationHost& host = launch();
    auto navigation = VarnelloController::sharedInstance()->navigationController();
    auto launched = std::dynamic_pointer_cast<VQUHomePageViewController>(navigation->topViewController());
    ASSERT_TRUE(launched);
    EXPECT_TRUE(host.openURL("varnello://www.varnello.net/?page=history_landing_page"));
    env_.drain();
    // Leaving Home first matters: otherwise the launched page would still be on top and the Home
    // link would prove nothing.
    ASSERT_NE(navigation->topViewController(), launched);
    EXPECT_TRUE(host.openURL("varnello://www.varnello.net/?page=home_page"));
    env_.drain();
    auto tab = std::dynamic_pointer_cast<VQUHomePageViewController>(navigation->topViewController());
    ASSERT_TRUE(tab) << navigation->topViewController()->className();
    // Choosing a tab replaces the stack instead of pushing onto it, so one controller is left.
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    for (const auto& home : {launched, tab}) {
        // Asking for the view loads it, so the button is looked up after the page has built its
        // content.
        home->view();
        ASSERT_TRUE(home->searchButton());
        EXPECT_EQ(home->navigationItem().leftBarButtonItem->customView(), home->searchButton());
    }

    tab->searchButton()->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    env_.drain();
    auto presented = std::dynamic_pointer_cast<platform::NavigationController>(navigation->presentedViewController());
    ASSERT_TRUE(presented);
    EXPECT_EQ(presented->topViewController()->className(), "VQULegacyTextSearchViewController");
}

} // namespace
