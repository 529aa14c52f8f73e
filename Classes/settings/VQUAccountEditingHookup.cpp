/*
 * Fills in the settings' hooks and registers three catalogue screens, so the settings and the
 * catalogue can reach the account pages without building them themselves. Each registered screen
 * hands back a check to be called repeatedly: early calls wait for the navigation to be free, one
 * call pushes the page, and later calls report whether it is visible.
 */
#include "Classes/settings/VQUAccountEditingHookup.h"

#include "Classes/accountui/VQUAccountCreationSignInManager.h"
#include "Classes/app/VQUWindowViewController.h"
#include "Classes/app/VarnelloController.h"
#include "Classes/settings/PreferencesEditAccountViewController.h"
#include "Classes/settings/PreferencesEditPasswordViewController.h"
#include "Classes/settings/PreferencesSettingsHooks.h"
#include "Classes/ui/VQUScreenCatalogue.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"

namespace {

// Pushes the screen once the launch's own screens have gone; ready once it is on screen and,
// when asked, once `extra` holds.
template <typename Screen>
VQUScreenCatalogue::ReadyCheck accountEditingScreen(std::function<bool(Screen&)> extra = {}) {
    // The outer pointer is a box shared by all copies of the returned check, so a page pushed
    // through one copy is seen by the others and not pushed twice. It also lets the lambda, whose
    // captures are const, store the page. Each opening of a screen gets a new box and so a new
    // page.
    auto screen = std::make_shared<std::shared_ptr<Screen>>();
    return [screen, extra] {
        if (!*screen) {
            auto navigation = VarnelloController::sharedInstance()->navigationController();
            if (!navigation || navigation->presentedViewController()) return false;
            *screen = std::make_shared<Screen>();
            navigation->pushViewController(*screen, false);
        }
        auto& shown = **screen;
        // Being pushed is not enough: the page counts as shown only when its view is in a window,
        // and `extra` is not run before that.
        if (!shown.isViewLoaded() || !shown.view()->window()) return false;
        return !extra || extra(shown);
    };
}

} // namespace

void VQUAccountEditingHookup::install() {
    // Taken by reference, so the assignments change the shared hooks; installing again replaces
    // them.
    auto& hooks = PreferencesSettingsHooks::current();
    hooks.makeEditAccountScreen = [] { return std::make_shared<PreferencesEditAccountViewController>(); };
    hooks.startSignInFlow = [](bool createAccount) {
        VQUAccountCreationSignInManager::sharedInstance()->doCreateSignInFlowWithoutIntroScreenWithCreateAccount(createAccount,
                                                                                                                 {});
    };

    auto& catalogue = VQUScreenCatalogue::sharedInstance();
    catalogue.registerScreen("edit-account",
                             [](const VQUScreenCatalogue::Parameters&) -> std::optional<VQUScreenCatalogue::ReadyCheck> {
                                 return accountEditingScreen<PreferencesEditAccountViewController>();
                             });
    catalogue.registerScreen("edit-password",
                             [](const VQUScreenCatalogue::Parameters&) -> std::optional<VQUScreenCatalogue::ReadyCheck> {
                                 return accountEditingScreen<PreferencesEditPasswordViewController>();
                             });
    // The edit-profile page with its change-e-mail dialog up.
    catalogue.registerScreen(
        "edit-email", [](const VQUScreenCatalogue::Parameters&) -> std::optional<VQUScreenCatalogue::ReadyCheck> {
            return accountEditingScreen<PreferencesEditAccountViewController>([](PreferencesEditAccountViewController& page) {
                // Runs on each check, so the row is selected only while the page has no dialog;
                // otherwise repeated checks would select it again.
                if (!page.editUsernameAlertViewController()) page.didSelectRowAtIndexPath(*page.tableView(), {0, 1});
                const auto& dialog = page.editUsernameAlertViewController();
                return dialog && dialog->isViewLoaded() && dialog->view()->window() != nullptr;
            });
        });
}
