/*
 * Connects the account screens to the code that needs them but does not call them directly.
 * installAccountHooks supplies functions that read or change the accounts, while install registers
 * screens, presenters and the hook that runs whenever a page has been shown. That last hook leads
 * to presentConsentIfNeeded, which decides each time whether the consent dialog is due. The
 * catalogue entries open the consent dialog and the sign-in page on request, without the checks of
 * the automatic path.
 */
#include "Classes/accountui/AccountUIInstaller.h"

#include "Classes/account/VQAccountHooks.h"
#include "Classes/account/VQAccountsManager.h"
#include "Classes/account/VQSocialTwitterManager.h"
#include "Classes/account/VQUGDPRFeatures.h"
#include "Classes/accountui/VQUAccountCardController.h"
#include "Classes/accountui/VQUAccountCreationSignInManager.h"
#include "Classes/accountui/VQUAccountFlowHookup.h"
#include "Classes/accountui/VQUGDPRConsentViewController.h"
#include "Classes/accountui/VQUSocialConsentViewController.h"
#include "Classes/accountui/VQUSocialTwitterLoginViewController.h"
#include "Classes/app/PeravoAppDelegate.h"
#include "Classes/app/PeravoNavigationController.h"
#include "Classes/app/VQScreenCatalogueHookup.h"
#include "Classes/app/VQUWindowViewController.h"
#include "Classes/app/VarnelloController.h"
#include "Classes/ui/VQUScreenCatalogue.h"
#include "Classes/ui/VQViewController.h"

#include "platform/net/ReachabilityFlags.h"
#include "platform/system/FacebookKit.h"

namespace {

// Unknown reachability (no report yet) counts as reachable: nothing says the host is down.
bool apiHostReachable() {
    // Only a report that lacks the reachable bit gives false; flags of 0, for example, do.
    auto flags = VarnelloController::sharedInstance()->reachabilityFlags();
    return !flags || (*flags & platform::kReachabilityFlagsReachable) != 0;
}

// Makes no checks of its own: both callers must have a window and must see to it that the dialog
// is not opened twice.
void presentConsent(VQUWindowViewController& window, GDPRConsentViewControllerType type) {
    auto dialog = VQUGDPRConsentViewController::initWithType(type);
    window.presentAlertViewController(
        dialog, {VQUGDPRConsentViewController::kPresentedWidth, VQUGDPRConsentViewController::preferredHeightWithWidth(300)}, {},
        true, {}, VQUWindowViewController::CancellationPolicyNone);
}

// The dialog over the home screen ("variant=1" shows the sign-up variant).
std::optional<VQUScreenCatalogue::ReadyCheck> openConsent(const VQUScreenCatalogue::Parameters& parameters) {
    auto it = parameters.find("variant");
    // A missing variant means the same as "0", and a value such as "2" opens nothing.
    if (it != parameters.end() && it->second != "0" && it->second != "1") return std::nullopt;
    auto type = it != parameters.end() && it->second == "1" ? GDPRConsentViewControllerType::withCancel
                                                            : GDPRConsentViewControllerType::withSignOut;
    // The check is called again until it returns true, so the flag must outlive a single call.
    // Being shared, it also holds across copies of the check, which keeps the dialog from being
    // presented twice.
    auto presented = std::make_shared<bool>(false);
    return VQUScreenCatalogue::ReadyCheck([type, presented] {
        auto window = VQUWindowViewController::appWideWindowViewController();
        if (!window || !window->view()->window()) return false;
        if (!*presented) {
            // Over the home page as the server answered it, not its empty template.
            if (!VQScreenCatalogueHookup::homeSettled()) return false;
            presentConsent(*window, type);
            *presented = true;
        }
        // Ready only when the consent dialog itself is on top and on screen; with another alert
        // above it the answer stays false.
        auto shown = std::dynamic_pointer_cast<VQUGDPRConsentViewController>(window->topAlertViewController());
        return shown && shown->isViewLoaded() && shown->view()->window();
    });
}

void presentTwitterLogin(VQSocialTwitterManager::AccessTokenCompletion completion) {
    VQUSocialTwitterLoginViewController::initWithCallbackURL("oob")->presentWithCompletionHandler(std::move(completion));
}

// The network's sign-in page, once it has loaded (or the screen has closed on a failure). It
// opens when the network's consumer is known: the launch's session document brings it.
std::optional<VQUScreenCatalogue::ReadyCheck> openTwitterLogin(const VQUScreenCatalogue::Parameters&) {
    // Created now but presented later. The check holds the screen, which keeps it alive while the
    // consumer key is awaited.
    auto screen = VQUSocialTwitterLoginViewController::initWithCallbackURL("oob");
    auto presented = std::make_shared<bool>(false);
    auto closed = std::make_shared<bool>(false);
    return VQUScreenCatalogue::ReadyCheck([screen, presented, closed] {
        if (!*presented) {
            if (!VQSocialTwitterManager::consumerKey()) return false;
            *presented = true;
            // Accepts whatever the completion passes, because only the fact that the screen has
            // closed matters here.
            screen->presentWithCompletionHandler([closed](auto&&...) { *closed = true; });
        }
        // A closed screen has no page left to wait for, so it counts as ready instead of holding
        // up the caller for good.
        if (*closed) return true;
        const auto& page = screen->webView();
        return page && page->window() && !page->html().empty() && !page->isLoading();
    });
}

// Looked up at each call, so the hooks below follow the current account and not the one present at
// installation. They test the result for null.
std::shared_ptr<VQAccount> ownAccount() { return VQAccountsManager::sharedManager()->varnelloService()->account(); }

} // namespace

void AccountUIInstaller::installAccountHooks() {
    // The functions are matched by position. Several share a signature, so swapping the two
    // signed-in tests, or the two sign-outs, would still compile.
    VQUGDPRFeatures::setAccountHooks({
        [] { return VQAccountsManager::sharedManager()->varnelloService()->isLoggedIn(); },
        [] { return VQAccountsManager::sharedManager()->facebookService()->isLoggedIn(); },
        [] { return VQAccountsManager::sharedManager()->baseURL(); },
        [] { (void)VQAccountsManager::sharedManager()->varnelloService()->logout(); },
        [] {
            auto account = ownAccount();
            return account && account->isFacebookAuthorized;
        },
        [] { (void)VQAccountsManager::sharedManager()->facebookService()->logout(); },
    });
    // A new account carries the consent its form asked for, and a sign-in learns the account's.
    auto& accounts = VQAccountHooks::current();
    accounts.isGDPREnabled = &VQUGDPRFeatures::isGDPREnabled;
    // loginFinished passes 1 or 2 as a plain int, and the cast here gives the number its enum
    // type.
    accounts.setGdprPolicyConsentStatus = [](int status) {
        VQUGDPRFeatures::setGdprPolicyConsentStatus(static_cast<VQUGDPRPolicyConsentStatus>(status));
    };
    // Works on a copy of the present hooks and sets it back, so the hooks not named here keep
    // their values.
    auto card = VQUAccountCardController::hooks();
    card.accountName = [] {
        auto account = ownAccount();
        // An account without a name yields an empty string, since this hook has no way to say that
        // there is none.
        return account && account->name ? *account->name : std::string();
    };
    card.isFacebookAuthorized = [] {
        auto account = ownAccount();
        return account && account->isFacebookAuthorized;
    };
    card.profileImageURL = [] {
        auto account = ownAccount();
        return account ? account->profileImgURLStr : std::nullopt;
    };
    VQUAccountCardController::setHooks(std::move(card));
}

// Returns true only when a dialog was put up by this call. Each condition may change before the
// next page is shown, so a false is not final.
bool AccountUIInstaller::presentConsentIfNeeded(const platform::ViewControllerPtr& shown) {
    if (!canShowGDPRConsent(shown) || !apiHostReachable() || !VQUGDPRFeatures::isGDPREnabled()) return false;
    // Only a signed-in user whose status is notAccepted is asked; any other status ends here.
    if (VQUGDPRFeatures::gdprPolicyConsentStatus() != VQUGDPRPolicyConsentStatus::notAccepted || !VQUGDPRFeatures::isLoggedIn())
        return false;
    // Answered, and the server not yet told (the dialog still closing, or the recording on its
    // way): asked again only if recording it fails.
    if (VQUGDPRConsentViewController::acceptedAndClosing() || VQUGDPRFeatures::acceptanceInFlight()) return false;
    auto window = VQUWindowViewController::appWideWindowViewController();
    // One dialog at a time, however many pages are shown meanwhile.
    if (!window || window->isAlertViewControllerTypePresent<VQUGDPRConsentViewController>()) return false;
    presentConsent(*window, GDPRConsentViewControllerType::withSignOut);
    return true;
}

void AccountUIInstaller::install() {
    // Runs for each page shown, so a dialog held back because the host was unreachable gets
    // another chance on the next page. The result is not needed here.
    PeravoNavigationController::setDidShowViewControllerHook(
        [](PeravoNavigationController&, const platform::ViewControllerPtr& shown) { presentConsentIfNeeded(shown); });
    VQUScreenCatalogue::sharedInstance().registerScreen("gdprConsent", openConsent);
    VQUScreenCatalogue::sharedInstance().registerScreen("twitter-login", openTwitterLogin);
    VQSocialTwitterManager::setWebLoginPresenter(presentTwitterLogin);
    // The first network's sign-in asks the user through the network's consent dialog.
    platform::FacebookKit::shared().setConsentPresenter(&VQUSocialConsentViewController::present);
    VQUAccountCardController::install();
    VQUAccountFlowHookup::install();
    // The manager is fetched when the delegate calls the function, so installing does not create
    // it.
    PeravoAppDelegate::setRegistrationUIConfigurationFetcher(
        [] { VQUAccountCreationSignInManager::sharedInstance()->retrieveUIElementsConfiguration(); });
}
