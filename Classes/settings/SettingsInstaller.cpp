/*
 * Connects the settings screens to the rest of the app: the account card, the external links, the
 * screen catalogue and the launch. The helpers open a screen through the shared navigation
 * controller, the app-wide window or the key window's root, and return null or false when that
 * host is absent. Link routes turn such a failure into an empty answer, while the catalogue's
 * ready checks treat it as not ready and try again on their next call. Permission questions wait
 * for a running dialogue task to end, and the launch's permissions page waits for a free root.
 */
#include "Classes/settings/SettingsInstaller.h"

#include "Classes/accountui/VQUAccountCardController.h"
#include "Classes/app/PeravoAppDelegate.h"
#include "Classes/app/VQDExternalLinkRequest.h"
#include "Classes/app/VQDExternalLinkRoutes.h"
#include "Classes/app/VQUWindowViewController.h"
#include "Classes/app/VarnelloController.h"
#include "Classes/settings/FeedbackFormNavigationController.h"
#include "Classes/settings/PermissionPrescreenAlertViewController.h"
#include "Classes/settings/PreferencesAdvancedViewController.h"
#include "Classes/settings/PreferencesFeedbackFormTableViewController.h"
#include "Classes/settings/PreferencesPrivacyLegalViewController.h"
#include "Classes/settings/PreferencesSearchSettingsViewController.h"
#include "Classes/settings/PreferencesSettingsViewController.h"
#include "Classes/settings/VQUAccountEditingHookup.h"
#include "Classes/settings/VQUFavouritesMailHookup.h"
#include "Classes/settings/VQUPermissionsAlertViewController.h"
#include "Classes/ui/VQUCustomViewSheetViewController.h"
#include "Classes/ui/VQUGlobalTaskViewController.h"
#include "Classes/ui/VQUGlobalUITask.h"
#include "Classes/ui/VQUIAppearanceFactory.h"
#include "Classes/ui/VQUIAssistant.h"
#include "Classes/ui/VQULocalizedString.h"
#include "Classes/ui/VQUScreenCatalogue.h"
#include "Classes/ui/VQUSubjectSelectionNavigationController.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

namespace {

// The form is wrapped in its own navigation controller for presenting, but the form itself is
// returned, so callers can watch whether its view has reached a window.
std::shared_ptr<PreferencesFeedbackFormTableViewController>
settingsPresentFeedbackForm(const std::map<std::string, std::string>& extra) {
    auto navigation = VarnelloController::sharedInstance()->navigationController();
    if (!navigation) return nullptr;
    auto form = std::make_shared<PreferencesFeedbackFormTableViewController>();
    navigation->presentViewController(FeedbackFormNavigationController::initWithRootViewController(form), true);
    form->setExtraInfoToIncludeInMessage(extra);
    return form;
}

std::shared_ptr<PreferencesSettingsViewController> settingsPushMainScreen(bool showPUSView) {
    auto navigation = VarnelloController::sharedInstance()->navigationController();
    if (!navigation) return nullptr;
    auto screen = std::make_shared<PreferencesSettingsViewController>();
    // Set before the push, so the screen already has the flag when its view loads.
    screen->setShowPUSView(showPUSView);
    navigation->pushViewController(screen, true);
    return screen;
}

// A running app-wide task that talks with the user (a streaming service's connection, with its
// sign-in, its progress and its prompts), or none.
std::shared_ptr<VQUGlobalUITask> settingsDialogueTaskRunning() {
    auto tasks = VQUIAssistant::sharedInstance()->globalTaskViewController();
    if (!tasks) return nullptr;
    for (const auto& task : tasks->arrayOfExecutingGlobalUITasks())
        if (task->userInteractionType() != 0 && !task->isFinished() && !task->isCancelled()) return task;
    return nullptr;
}

// One prompt at a time: a permission's question asked while such a task runs waits for its end,
// so that it neither covers the task's progress nor comes between the task's own prompts.
void settingsShowPermissionAlertWhenFree(std::int32_t type) {
    // Runs again after each wait and checks everything afresh: a window that has gone drops the
    // question, and another dialogue task that has started meanwhile makes it wait once more.
    auto window = VQUWindowViewController::appWideWindowViewController();
    if (!window) return;
    auto task = settingsDialogueTaskRunning();
    if (!task) {
        window->presentAlertViewController(PermissionPrescreenAlertViewController::initWithAlertType(type),
                                           VQUIAppearanceFactory::permissionPreScreenAlertSize(), {}, true, {},
                                           VQUWindowViewController::CancellationPolicyNone);
        return;
    }
    // The observer must remove itself by a token that exists only after addFlagObserver returns.
    // The shared box lets the lambda be made first and read the token later.
    auto token = std::make_shared<std::uint64_t>(0);
    *token = task->addFlagObserver([type, token](VQUGlobalUITask& ended, const std::string&) {
        // The observer also hears of flag changes that do not end the task, and keeps waiting
        // through those.
        if (!ended.isFinished() && !ended.isCancelled()) return;
        // Removed at the first sign of the end, so a task that is cancelled and then also marked
        // finished asks the question once.
        ended.removeFlagObserver(*token);
        // After the task controller has heard of the end too, and perhaps started the next one.
        platform::DispatchQueue::main()->async([type] { settingsShowPermissionAlertWhenFree(type); });
    });
}

// True means that the question was accepted, not that it is visible: it may still be waiting for a
// task to end.
bool settingsPresentPermissionAlert(std::int32_t type) {
    if (!VQUWindowViewController::appWideWindowViewController()) return false;
    settingsShowPermissionAlertWhenFree(type);
    return true;
}

// Uses the key window's root instead of the navigation controller, and returns null while there is
// no such root.
std::shared_ptr<VQUPermissionsAlertViewController> settingsPresentPermissionsPage() {
    auto window = platform::Window::keyWindow();
    auto root = window ? window->rootViewController() : nullptr;
    if (!root) return nullptr;
    auto page = std::make_shared<VQUPermissionsAlertViewController>();
    root->presentViewController(page, true);
    return page;
}

// Ready once the screen is on screen, after the launch's own screens have gone.
template <typename Screen>
VQUScreenCatalogue::ReadyCheck settingsWhenShown(std::function<std::shared_ptr<Screen>()> open) {
    // The outer pointer is a box shared by all copies of the returned check, so the screen opens
    // once even if the check is copied. The inner pointer keeps that screen alive as long as the
    // check exists.
    auto screen = std::make_shared<std::shared_ptr<Screen>>();
    return [open, screen] {
        // The first calls return false while something is presented. A later call opens the
        // screen, and the calls after that just look for its window. The test for a presented
        // screen is skipped once the box is filled, because the opened screen may itself be the
        // presented one.
        if (!*screen) {
            auto navigation = VarnelloController::sharedInstance()->navigationController();
            if (!navigation || navigation->presentedViewController()) return false;
            *screen = open();
            // A failed open leaves the box empty, so the next call tries again.
            if (!*screen) return false;
        }
        auto& shown = **screen;
        return shown.isViewLoaded() && shown.view()->window() != nullptr;
    };
}

// Pushes without animation, unlike settingsPushMainScreen, and expects a screen type that can be
// made without arguments.
template <typename Screen>
std::shared_ptr<Screen> settingsPush() {
    auto navigation = VarnelloController::sharedInstance()->navigationController();
    if (!navigation) return nullptr;
    auto screen = std::make_shared<Screen>();
    navigation->pushViewController(screen, false);
    return screen;
}

} // namespace

void SettingsInstaller::install() {
    VQUAccountEditingHookup::install();
    VQUFavouritesMailHookup::install();
    // The current hooks are copied, one is changed and the whole set is stored again, which keeps
    // the hooks that others have installed.
    auto card = VQUAccountCardController::hooks();
    card.openSettings = [] { (void)settingsPushMainScreen(true); };
    VQUAccountCardController::setHooks(std::move(card));
    // A route answers with a short text on success and with nothing when the screen could not be
    // opened.
    VQDExternalLinkRoutes::setRoute("settings", [](VQDExternalLinkRequest&) -> std::optional<std::string> {
        if (!settingsPushMainScreen(true)) return std::nullopt;
        return "opened the settings";
    });
    VQDExternalLinkRoutes::setRoute("feedback_form", [](VQDExternalLinkRequest& request) -> std::optional<std::string> {
        std::map<std::string, std::string> extra;
        // Query values travel with the message, except the one named page. A query of
        // page=feedback_form and source=mail leaves just source=mail in extra. A link without a
        // URL opens the form with no extra values.
        if (request.url())
            for (const auto& [name, value] : request.url()->query)
                if (name != "page") extra[name] = value;
        if (!settingsPresentFeedbackForm(extra)) return std::nullopt;
        return "opened the contact form";
    });
    // Type 0 asks for notifications and type 1, in the next route, for the location; the
    // catalogue's permission-alert entry below uses the same numbers.
    VQDExternalLinkRoutes::setRoute("permission_push", [](VQDExternalLinkRequest&) -> std::optional<std::string> {
        if (!settingsPresentPermissionAlert(0)) return std::nullopt;
        return "asked for notifications";
    });
    VQDExternalLinkRoutes::setRoute("permission_location", [](VQDExternalLinkRequest&) -> std::optional<std::string> {
        if (!settingsPresentPermissionAlert(1)) return std::nullopt;
        return "asked for the location";
    });

    auto& catalogue = VQUScreenCatalogue::sharedInstance();
    catalogue.registerScreen(
        "settings", [](const VQUScreenCatalogue::Parameters& parameters) -> std::optional<VQUScreenCatalogue::ReadyCheck> {
            // The flag is on unless it is switched off explicitly: a missing pus gives true, "0"
            // gives false, and other values such as "1" give true. The count comes first because
            // at throws for a missing key.
            const bool pus = !parameters.count("pus") || parameters.at("pus") != "0";
            return settingsWhenShown<PreferencesSettingsViewController>([pus] { return settingsPushMainScreen(pus); });
        });
    catalogue.registerScreen(
        "settings-advanced", [](const VQUScreenCatalogue::Parameters&) -> std::optional<VQUScreenCatalogue::ReadyCheck> {
            return settingsWhenShown<PreferencesAdvancedViewController>(settingsPush<PreferencesAdvancedViewController>);
        });
    catalogue.registerScreen("settings-search",
                             [](const VQUScreenCatalogue::Parameters&) -> std::optional<VQUScreenCatalogue::ReadyCheck> {
                                 return settingsWhenShown<PreferencesSearchSettingsViewController>(
                                     settingsPush<PreferencesSearchSettingsViewController>);
                             });
    catalogue.registerScreen(
        "privacy-legal", [](const VQUScreenCatalogue::Parameters&) -> std::optional<VQUScreenCatalogue::ReadyCheck> {
            return settingsWhenShown<PreferencesPrivacyLegalViewController>(settingsPush<PreferencesPrivacyLegalViewController>);
        });
    catalogue.registerScreen(
        "feedback", [](const VQUScreenCatalogue::Parameters& parameters) -> std::optional<VQUScreenCatalogue::ReadyCheck> {
            // Copied into the closure because the form opens when the check is called, by which
            // time the parameters passed in here may be gone. Unlike the link route, this passes
            // on every parameter.
            std::map<std::string, std::string> extra(parameters.begin(), parameters.end());
            return settingsWhenShown<PreferencesFeedbackFormTableViewController>(
                [extra] { return settingsPresentFeedbackForm(extra); });
        });
    // The bottom sheet of the contact form's subject picker, on its first level: the form's own
    // subjects.
    catalogue.registerScreen("sheet", [](const VQUScreenCatalogue::Parameters&) -> std::optional<VQUScreenCatalogue::ReadyCheck> {
        return settingsWhenShown<VQUCustomViewSheetViewController>([]() -> std::shared_ptr<VQUCustomViewSheetViewController> {
            auto level = std::make_shared<VQUSubjectSelectionViewController>(
                VQULocalizedString::localizedStringForKey("feedbackFormSelectSubject"),
                PreferencesFeedbackFormTableViewController::subjectTree());
            auto sheet = VQUCustomViewSheetViewController::initWithCustomViewController(
                VQUSubjectSelectionNavigationController::initWithRootViewController(level));
            auto navigation = VarnelloController::sharedInstance()->navigationController();
            // Without a navigation controller, or if the sheet cannot be presented, null is
            // returned and the next call of the check builds a new sheet.
            return navigation && sheet->presentFrom(*navigation) ? sheet : nullptr;
        });
    });
    // The page is presented from the window's root, yet settingsWhenShown still waits for a
    // navigation controller that presents nothing.
    catalogue.registerScreen("permissions",
                             [](const VQUScreenCatalogue::Parameters&) -> std::optional<VQUScreenCatalogue::ReadyCheck> {
                                 return settingsWhenShown<VQUPermissionsAlertViewController>(settingsPresentPermissionsPage);
                             });
    catalogue.registerScreen(
        "permission-alert",
        [](const VQUScreenCatalogue::Parameters& parameters) -> std::optional<VQUScreenCatalogue::ReadyCheck> {
            auto it = parameters.find("type");
            // An unknown type is refused here, before a check is made. No type or "push" becomes
            // 0, and "location" becomes 1.
            if (it != parameters.end() && it->second != "push" && it->second != "location") return std::nullopt;
            const std::int32_t type = it != parameters.end() && it->second == "location" ? 1 : 0;
            // Shared between calls of the check, so the question is asked once. Without it each
            // call made before the alert appeared would ask again. settingsWhenShown does not fit
            // here, as the alert may be created later and is not returned.
            auto asked = std::make_shared<bool>(false);
            return VQUScreenCatalogue::ReadyCheck([type, asked] {
                auto window = VQUWindowViewController::appWideWindowViewController();
                if (!window || !window->view()->window()) return false;
                // The flag stays false while the request is not accepted, so a later call can
                // repeat it.
                if (!*asked) *asked = settingsPresentPermissionAlert(type);
                // Readiness is judged by the top alert: while a different alert lies on top, or
                // the question still waits for a task, the cast gives null and the check answers
                // false.
                auto shown = std::dynamic_pointer_cast<PermissionPrescreenAlertViewController>(window->topAlertViewController());
                return shown && shown->isViewLoaded() && shown->view()->window() != nullptr;
            });
        });
}

namespace {

// The launch's own screen (the data migration's progress) goes first: the page waits until the root
// presents nothing. A migration longer than the wait leaves the page to the next launch.
void settingsPresentPermissionsPageWhenFree(int triesLeft) {
    // The presence of the key decides, not its value, so a stored false also counts as asked. It
    // is read again on each try, which ends the waiting if the key is set in the meantime.
    if (!platform::UserDefaults::standardUserDefaults()
             .objectForKey(VQUPermissionsAlertViewController::kHasRequestedMicPermKey)
             .isNull())
        return;
    auto window = platform::Window::keyWindow();
    auto root = window ? window->rootViewController() : nullptr;
    // A missing window or root is treated like a busy one: both lead to another try.
    if (root && !root->presentedViewController()) {
        (void)settingsPresentPermissionsPage();
        return;
    }
    // Starting from 600, the tries are half a second apart, so the waiting lasts about 300
    // seconds, or five minutes. The first try is immediate and the count falls by one for each
    // repeat; at 0 nothing more is scheduled.
    if (triesLeft > 0)
        platform::DispatchQueue::main()->after(0.5, [triesLeft] { settingsPresentPermissionsPageWhenFree(triesLeft - 1); });
}

} // namespace

void SettingsInstaller::installPermissionPreScreen() {
    // Nothing is presented here; the waiting starts when the app delegate runs the presenter.
    PeravoAppDelegate::setPermissionPreScreenPresenter([] { settingsPresentPermissionsPageWhenFree(600); });
}
