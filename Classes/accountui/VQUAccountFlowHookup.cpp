/*
 * Connects the account screens to the rest of the app: external links that open them, catalogue
 * entries that open them and tell when they are showing, and hooks that give the sign-in manager
 * and the account card their data. Links and catalogue entries both drive the shared
 * VQUAccountCreationSignInManager, but a link acts at once while a catalogue entry is polled until
 * the app can show the flow. The polled checks keep their progress in shared flags, so repeated
 * polling does not start a flow twice.
 */
#include "Classes/accountui/VQUAccountFlowHookup.h"

#include "Classes/account/VQAccountsManager.h"
#include "Classes/account/VQUAccountSignInManager.h"
#include "Classes/accountui/VQUAccountCardController.h"
#include "Classes/accountui/VQUAccountCreationSignInManager.h"
#include "Classes/accountui/VQUAccountForgotPasswordViewController.h"
#include "Classes/accountui/VQUAccountViewControllerHelperFunctions.h"
#include "Classes/app/PeravoNavigationController.h"
#include "Classes/app/VQDExternalLinkRoutes.h"
#include "Classes/app/VarnelloController.h"
#include "Classes/history/ProfileViewControllerNew.h"
#include "Classes/net/VQUTransitionImageView.h"
#include "Classes/sync/VQDBookSyncRepresentative.h"
#include "Classes/sync/VQDSearchHistorySyncRepresentative.h"
#include "Classes/sync/VQDSyncCenter.h"
#include "Classes/sync/VQDSyncVarnelloUserController.h"
#include "Classes/ui/VQUScreenCatalogue.h"

#include "platform/foundation/NotificationCenter.h"

namespace {

bool accountFlowSignedIn() { return VQAccountsManager::sharedManager()->varnelloService()->isLoggedIn(); }

// The flow's top screen is on screen, with its background image when it has one to load.
VQUScreenCatalogue::ReadyCheck accountFlowReady(std::function<void()> open) {
    // Held through a shared pointer so that copies of the returned check use the same flag; with a
    // plain captured bool, each copy would run open once for itself.
    auto opened = std::make_shared<bool>(false);
    return [open = std::move(open), opened] {
        // Fetched anew on each poll, so a flow that has closed in the meantime gives false instead
        // of a stale controller.
        auto flow = VQUAccountCreationSignInManager::sharedInstance()->navController();
        if (!*opened) {
            if (!flow) return false;
            *opened = true;
            // The flag is set first, so open cannot run twice even if it leads back into this
            // check. Control then falls through, and the tests below judge whatever screen open
            // has left on top.
            open();
        }
        // The navigation controller can exist before its view is in a window, and until then
        // nothing is showing.
        if (!flow || !flow->view()->window()) return false;
        // The cast gives null for a screen without this base class, so the check stays false while
        // such a screen is on top.
        auto top = std::dynamic_pointer_cast<VQUAccountViewControllerHelperFunctions>(flow->topViewController());
        if (!top || !top->isViewLoaded() || !top->view()->window()) return false;
        // Only direct subviews are examined. A background holds the check back while it has an
        // image address but neither an image nor a recorded failure. A failed load counts as
        // ready, since waiting for that picture would never end.
        for (const auto& subview : top->view()->subviews())
            if (auto background = std::dynamic_pointer_cast<VQUTransitionImageView>(subview))
                if (background->imageURL() && !background->originalImage() && !background->imageLoadFailed()) return false;
        return true;
    };
}

// Starts the flow once the launch's own screens (the first run's migration) have gone: until
// then nothing else can be presented over the home screen.
std::optional<VQUScreenCatalogue::ReadyCheck> openAccountFlow(
    std::function<void()> start, std::function<void()> then = [] {}) {
    auto started = std::make_shared<bool>(false);
    // The inner check is built once and kept in this closure, so its own flag lasts from poll to
    // poll. The optional is always filled: the start may be put off, but it is not refused here.
    return VQUScreenCatalogue::ReadyCheck([start = std::move(start), started, ready = accountFlowReady(std::move(then))] {
        if (!*started) {
            auto navigation = VarnelloController::sharedInstance()->navigationController();
            // Returning before the flag is set leaves the start pending, so the next poll tries
            // again.
            if (!navigation || navigation->presentedViewController()) return false;
            // The screens take their texts, colours and picture from the configuration the
            // launch fetches: opened before it is in, they would show the built-in defaults.
            if (VQUAccountCreationSignInManager::sharedInstance()->isFetchingConfiguration()) return false;
            *started = true;
            // From here on the tests above are skipped. They have to be: a flow presented over the
            // home navigation would itself count as a presented controller and keep every later
            // poll at false.
            start();
        }
        return ready();
    });
}

} // namespace

void VQUAccountFlowHookup::install() {
    // One handler serves three pages. The name is copied into a std::string so that the
    // comparisons below match text; with the bare pointer, == would compare addresses.
    for (const char* page : {"registration_page", "create_account_page", "sign_in_page"})
        VQDExternalLinkRoutes::setRoute(page, [name = std::string(page)](VQDExternalLinkRequest&) -> std::optional<std::string> {
            // Asked when the link arrives, not at installation, so a user who has signed in since
            // then gets no account screen.
            if (accountFlowSignedIn()) return std::nullopt;
            auto flow = VQUAccountCreationSignInManager::sharedInstance();
            if (name == "registration_page")
                flow->doCreateSignInFlowWithIntroScreenWithCompletionHandler(nullptr);
            else
                flow->doCreateSignInFlowWithoutIntroScreenWithCreateAccount(name == "create_account_page", nullptr);
            // Success is judged by whether the flow now has a navigation controller. For
            // sign_in_page, the call above passes false; with a controller the answer is "opened
            // the sign-in", without one it is nullopt.
            if (!flow->navController()) return std::nullopt;
            return std::string(name == "registration_page"     ? "opened the account chooser"
                               : name == "create_account_page" ? "opened account creation"
                                                               : "opened the sign-in");
        });

    // Bound by reference, so the entries land in the shared catalogue and not in a copy.
    auto& catalogue = VQUScreenCatalogue::sharedInstance();
    // Looks the manager up at the time of use and captures nothing, so each entry below can hold
    // its own copy.
    auto flow = [] { return VQUAccountCreationSignInManager::sharedInstance(); };
    // The catalogue entries do not ask whether a user is signed in, unlike the links above.
    catalogue.registerScreen("account-chooser", [flow](const VQUScreenCatalogue::Parameters&) {
        return openAccountFlow([flow] { flow()->doCreateSignInFlowWithIntroScreenWithCompletionHandler(nullptr); });
    });
    catalogue.registerScreen("account-create", [flow](const VQUScreenCatalogue::Parameters&) {
        return openAccountFlow([flow] { flow()->doCreateSignInFlowWithoutIntroScreenWithCreateAccount(true, nullptr); });
    });
    catalogue.registerScreen("account-sign-in", [flow](const VQUScreenCatalogue::Parameters&) {
        return openAccountFlow([flow] { flow()->doCreateSignInFlowWithoutIntroScreenWithCreateAccount(false, nullptr); });
    });
    catalogue.registerScreen("account-forgot-password", [flow](const VQUScreenCatalogue::Parameters&) {
        // Opens in two stages: the sign-in flow starts first, and the second function pushes the
        // password screen once that flow has a navigation controller to push onto.
        return openAccountFlow([flow] { flow()->doCreateSignInFlowWithoutIntroScreenWithCreateAccount(false, nullptr); },
                               [flow] {
                                   if (auto navigation = flow()->navController())
                                       navigation->pushViewController(std::make_shared<VQUAccountForgotPasswordViewController>(),
                                                                      false);
                               });
    });

    VQUAccountSignInManager::Hooks hooks;
    // The caller receives the observer object and so decides how long it is kept. The
    // notification's content is dropped, so a listener has to ask syncUserState for the new state.
    hooks.observeSyncUserState = [](std::function<void()> changed) {
        auto& center = platform::NotificationCenter::defaultCenter();
        return platform::ScopedObserver(center,
                                        center.addObserver(kVQDSyncVarnelloUserControllerStateChangedNotification, nullptr,
                                                           [changed](const platform::Notification&) { changed(); }));
    };
    // The cast fails when there is no user controller or one of another class. The empty optional
    // keeps that case apart from every real state number, zero included.
    hooks.syncUserState = []() -> std::optional<long> {
        auto users =
            std::dynamic_pointer_cast<VQDSyncVarnelloUserController>(VQDSyncCenter::sharedVQDSyncCenter()->userController());
        if (!users) return std::nullopt;
        return static_cast<long>(users->state());
    };
    // The full-song chooser is not built: it is never queued.
    hooks.isFullSongChooserPresent = [] { return false; };
    VQUAccountSignInManager::setHooks(std::move(hooks));

    // Starts from the hooks already in place and changes four of them, so the others carry over.
    // The sign-in hooks above are built from a fresh object instead.
    auto card = VQUAccountCardController::hooks();
    card.lastSignInMethod = [] { return static_cast<int>(VQUAccountSignInManager::lastSignInMethod()); };
    // The counts are those of the stores the representatives write.
    card.numberOfSearches = [] { return static_cast<long>(VQDSearchHistorySyncRepresentative().countOfItems()); };
    // A temporary representative is made for each call, so the count is taken when the card asks
    // and nothing is held in between.
    card.numberOfBookmarks = [] { return static_cast<long>(VQDBookSyncRepresentative().countOfItems()); };
    // Without a navigation controller the request is dropped and the card is not told.
    card.openHistory = [](bool favourites) {
        if (auto navigation = VarnelloController::sharedInstance()->navigationController())
            navigation->pushViewController(ProfileViewControllerNew::initShowFavorites(favourites), true);
    };
    VQUAccountCardController::setHooks(std::move(card));
}
