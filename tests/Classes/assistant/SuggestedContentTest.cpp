/*
 * Shows the suggested content sheet in a window and checks what it logs, when its footer link
 * opens and how much height its subtitle takes. One helper builds the sheet with fixed titles, so
 * tests vary only the subtitle and the link; another reduces the log to pairs of impression and
 * element. Each test creates its TestEnvironment first, and draining it runs the work that the
 * sheet and the window have deferred.
 */
#include "Classes/app/VQDExternalLinkRoutes.h"
#include "Classes/assistant/VQUQuilloSuggestedContentViewController.h"
#include "platform/foundation/TestEnvironment.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "tests/support/LoggedEvents.h"

#include <gtest/gtest.h>

using namespace platform;
using Sheet = VQUQuilloSuggestedContentViewController;

namespace {

std::shared_ptr<Sheet> makeSheet(std::optional<std::string> subtitle, std::optional<std::string> footerURL) {
    return std::make_shared<Sheet>("Ask <b>me</b>", std::move(subtitle), "Play jazz", "What is this?", "More",
                                   std::move(footerURL), std::make_shared<ViewController>());
}

// Keeps the order of the log but drops events of other names, so positions here can differ from
// those in events.all().
std::vector<std::string> elements(const testsupport::LoggedEvents& events) {
    std::vector<std::string> out;
    for (const auto& e : events.all())
        if (e.name == "uiEvent") out.push_back(e["impression"] + " " + e["uiElement"]);
    return out;
}

TEST(SuggestedContent, EveryAppearanceLogsItsFiveElementsAndTapsLogOnlyThemselves) {
    TestEnvironment env;
    testsupport::LoggedEvents events;
    auto window = std::make_shared<Window>(Screen::bounds());
    auto sheet = makeSheet("Try one", "");
    window->setRootViewController(sheet);
    window->makeKeyAndVisible();
    env.drain();
    const std::vector<std::string> five = {"display suggestedContentItem", "display suggestedContentItem",
                                           "display quillonetTipFooter", "display quillonetStart", "display dismiss"};
    EXPECT_EQ(elements(events), five);
    // Reads the raw log, where events of other names would also take up an index.
    EXPECT_NE(events.all()[1]["extraParams"].find("ShowQuilloSuggestedContent"), std::string::npos);
    sheet->secondTipTapped();
    sheet->moreTipsTapped(); // an empty link: no request, the tap logged all the same
    sheet->imageButtonTappedWithButton();
    auto all = elements(events);
    // The first five entries belong to the appearance and are skipped, which leaves one entry for
    // each of the three taps.
    EXPECT_EQ(std::vector<std::string>(all.begin() + 5, all.end()),
              (std::vector<std::string>{"tap suggestedContentItem", "tap quillonetTipFooter", "tap image"}));
    // The log holds 5 displays and 3 taps at this point. Hiding adds nothing and showing again
    // adds 5, which makes 13.
    window->setHidden(true);
    window->setHidden(false);
    env.drain();
    EXPECT_EQ(elements(events).size(), 13u); // five more for the second appearance
}

// The footer's page is pushed on the navigation the sheet covers: the sheet goes first, or the
// page would open out of sight.
TEST(SuggestedContent, TheFooterLinkOpensItsPageOnceTheSheetHasGone) {
    TestEnvironment env;
    auto window = std::make_shared<Window>(Screen::bounds());
    auto navigation = NavigationController::withRootViewController(std::make_shared<ViewController>());
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    // Gets one entry per opening, so the comparison below also proves that the link opened exactly
    // once.
    std::vector<bool> sheetShownWhenOpened;
    VQDExternalLinkRoutes::setRoute("help_page", [&](VQDExternalLinkRequest&) -> std::optional<std::string> {
        sheetShownWhenOpened.push_back(navigation->presentedViewController() != nullptr);
        return "opened";
    });
    auto sheet = makeSheet("Try one", "varnello://www.varnello.net/?page=help_page");
    navigation->presentViewController(sheet, false);
    env.drain();
    sheet->moreTipsTapped();
    env.drain();
    EXPECT_EQ(sheetShownWhenOpened, std::vector<bool>{false});
    EXPECT_FALSE(navigation->presentedViewController());
    // The route table outlives this test, and the handler refers to local variables, so the route
    // has to go before they do.
    VQDExternalLinkRoutes::resetForTesting();
}

TEST(SuggestedContent, AMissingSubtitleTakesNoRoom) {
    TestEnvironment env;
    // An absent subtitle collapses its row to 0, while any text in this test gets the fixed 56.
    for (auto [subtitle, height] :
         {std::pair{std::optional<std::string>(), 0.0}, std::pair{std::optional<std::string>("Try"), 56.0}}) {
        auto sheet = makeSheet(subtitle, std::nullopt);
        (void)sheet->view();
        // Asking for the view above made the sheet load it, so the constraint and the image can be
        // read without a window.
        EXPECT_EQ(sheet->subtitleHeightConstraint()->constant(), height);
        EXPECT_TRUE(sheet->animationView()->image() != nullptr); // the animation's first frame
    }
}

} // namespace
