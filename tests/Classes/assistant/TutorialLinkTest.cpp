/*
 * Opens links that carry a show_tutorial value in a launched app and checks where they lead. A
 * link is first parsed for its route name, then handed to the host, and takes effect when the
 * queue is drained. The selected tab and the top page are read after that.
 */
#include "Classes/app/AppShellTestFixture.h"

#include "Classes/app/VQDExternalLinkVarnelloLinkRequest.h"
#include "Classes/assistant/AssistantInstaller.h"
#include "Classes/assistant/tips/VQUGenericWithMicrophonePageViewController.h"
#include "Classes/ui/VQUNavigationTabBar.h"
#include "platform/ui/NavigationController.h"

namespace tutorial_link_test {

using Page = VQUGenericWithMicrophonePageViewController;

class TutorialLinkTest : public AppShellTest {
protected:
    std::shared_ptr<platform::ViewController> top() const {
        return VarnelloController::sharedInstance()->navigationController()->topViewController();
    }
    VQUTabIdentifier selectedTab() const {
        auto bar = VQUNavigationTabBar::sharedInstance();
        // Needs a selected tab: the index is cast to an unsigned type, so a negative one would lie
        // far outside the list.
        return bar->tabIdentifiers()[static_cast<std::size_t>(bar->previousSelectedTabBarItemIndex())];
    }
};

// The link wins over its page: it always leads to the voice landing page with the name to show.
TEST_F(TutorialLinkTest, AShowTutorialLinkSelectsThePlayTabAndNamesTheTutorial) {
    AssistantInstaller::install();
    platform::ApplicationHost& host = launch();
    PeravoAppDelegate::sharedInstance()->window()->layoutIfNeeded();
    for (const char* name : {Page::kOverlayTutorialKey, Page::kTextTutorialKey}) {
        const std::string link = std::string("varnello://www.varnello.net/?page=history_landing_page&show_tutorial=") + name;
        EXPECT_EQ(VQDExternalLinkVarnelloLinkRequest(link).routeName(), "show_tutorial");
        EXPECT_TRUE(host.openURL(link));
        // The second name runs in the same app, which the first pass left on the play tab.
        env_.drain();
        EXPECT_EQ(selectedTab(), VQUTabIdentifier::play) << name;
        auto page = std::dynamic_pointer_cast<Page>(top());
        ASSERT_TRUE(page) << name;
        EXPECT_EQ(page->tutorialToShow(), name);
    }
}

} // namespace tutorial_link_test
