/*
 * Shows an explanatory alert and, on accept, starts the matching system permission request.
 * loadView builds the views at fixed positions, viewDidLoad wires the buttons and fills in the
 * texts for the alert type, and viewDidAppear logs that the choices were shown. Each button
 * handler closes the alert through the app-wide window controller; accept then goes on to log and
 * ask. The static log functions use no alert state and share one event helper with the handlers.
 */
#include "Classes/settings/PermissionPrescreenAlertViewController.h"

#include "Classes/analytics/LOG_GAEvent_UiEvent.h"
#include "Classes/analytics/VQInAppAnalytics.h"
#include "Classes/app/PRVLocationManager.h"
#include "Classes/app/PRVLocationManagerRequest.h"
#include "Classes/app/VQUWindowViewController.h"
#include "Classes/ui/VQUIAppearanceFactory.h"

#include "platform/system/ApplicationHost.h"
#include "platform/system/Bundle.h"
#include "platform/system/UserNotificationCenter.h"
#include "platform/ui/Image.h"

namespace {

std::string permissionText(const std::string& key) { return platform::Bundle::mainBundle()->localizedString(key, ""); }

// Fills the event fields that are the same for each permission event, so callers vary just the
// page, the element and the impression.
void permissionEvent(const char* page, const char* element, const char* impression) {
    const platform::Value zero(0LL);
    LOG_GAEvent_UiEvent::logPageName(platform::Value(page), platform::Value(element), platform::Value(impression),
                                     platform::Value("none"), {}, {}, {}, {}, {}, zero, zero, {}, {}, zero);
}

} // namespace

// One accepted pre-screen yields three events: the tap itself, then a display event for each of
// the two answers in the system prompt. acceptButtonPressed calls this before it makes the
// request, so the events do not depend on the user's answer.
void PermissionPrescreenAlertViewController::logNotificationPermission() {
    permissionEvent("permissionsScreen", "preScreenPushAllow", "tap");
    permissionEvent("push_permission", "systemPushAllow", "display");
    permissionEvent("push_permission", "systemPushDontAllow", "display");
}

void PermissionPrescreenAlertViewController::logLocationPermission() {
    permissionEvent("permissionsScreen", "preScreenLocationAllow", "tap");
    permissionEvent("location_permission", "systemLocationAllow", "display");
    permissionEvent("location_permission", "systemLocationDontAllow", "display");
}

void PermissionPrescreenAlertViewController::logNotificationPermissionDenied() {
    permissionEvent("permissionsScreen", "preScreenPushDontAllow", "tap");
}

void PermissionPrescreenAlertViewController::logLocationPermissionDenied() {
    permissionEvent("permissionsScreen", "preScreenLocationDontAllow", "tap");
}

// Besides the event, this records the answer as a profile attribute. The value is the text "Yes"
// or "No", not a boolean, and the denied variant writes the same key, so the latest answer
// replaces the earlier one.
void PermissionPrescreenAlertViewController::logSystemMicrophonePermission() {
    VQInAppAnalytics::setValueForProfileAttribute(platform::Value("Yes"), "Microphone Enabled");
    permissionEvent("microphone_permission", "microphoneAllow", "tap");
}

void PermissionPrescreenAlertViewController::logSystemMicrophonePermissionDenied() {
    VQInAppAnalytics::setValueForProfileAttribute(platform::Value("No"), "Microphone Enabled");
    permissionEvent("microphone_permission", "microphoneDontAllow", "tap");
}

void PermissionPrescreenAlertViewController::loadView() {
    const platform::Size size = VQUIAppearanceFactory::permissionPreScreenAlertSize();
    auto root = std::make_shared<platform::View>(platform::Rect{0, 0, size.width, size.height});
    root->setBackgroundColor(VQUIAppearanceFactory::cardSystemColorCardBackgroundOpaque());
    root->setCornerRadius(8);
    // An x of width - 36 with a 30-point button leaves 6 points on the right, equal to the top
    // margin; at a width of 280 it spans 244 to 274.
    closeButton_ = std::make_shared<platform::Button>(platform::Rect{size.width - 36, 6, 30, 30}, platform::ButtonType::Custom);
    closeButton_->setTitle("\u2715", platform::ControlStateNormal);
    closeButton_->setTitleColor(platform::Color::grayColor(), platform::ControlStateNormal);
    iconImageView_ = std::make_shared<platform::ImageView>(platform::Rect{(size.width - 60) / 2, 24, 60, 60});
    iconImageView_->setContentMode(platform::ContentMode::ScaleAspectFit);
    titleLabel_ = std::make_shared<platform::Label>(platform::Rect{20, 92, size.width - 40, 44});
    titleLabel_->setFont(platform::Font::boldSystemFontOfSize(17));
    titleLabel_->setTextAlignment(platform::TextAlignment::Center);
    titleLabel_->setNumberOfLines(2);
    titleLabel_->setTextColor(VQUIAppearanceFactory::cardSystemColorCardTitle());
    subtitleLabel_ = std::make_shared<platform::Label>(platform::Rect{20, 136, size.width - 40, 52});
    subtitleLabel_->setFont(platform::Font::systemFontOfSize(14));
    subtitleLabel_->setTextColor(VQUIAppearanceFactory::cardSystemColorCardSubtitle());
    subtitleLabel_->setTextAlignment(platform::TextAlignment::Center);
    subtitleLabel_->setNumberOfLines(3);
    // The rows are stacked by hand: icon 24 to 84, title 92 to 136, subtitle 136 to 188, this
    // button 196 to 232 and dismiss 234 to 264. A taller row means moving those below it.
    acceptButton_ =
        std::make_shared<platform::Button>(platform::Rect{20, 196, size.width - 40, 36}, platform::ButtonType::System);
    acceptButton_->setBackgroundColor(VQUIAppearanceFactory::globalTintColor());
    acceptButton_->setTitleColor(platform::Color::whiteColor(), platform::ControlStateNormal);
    acceptButton_->setCornerRadius(4);
    dismissButton_ =
        std::make_shared<platform::Button>(platform::Rect{20, 234, size.width - 40, 30}, platform::ButtonType::System);
    // The order sets the stacking, with the close button on top.
    for (const auto& view : std::initializer_list<platform::ViewPtr>{iconImageView_, titleLabel_, subtitleLabel_, acceptButton_,
                                                                     dismissButton_, closeButton_})
        root->addSubview(view);
    setView(root);
}

void PermissionPrescreenAlertViewController::viewDidLoad() {
    platform::ViewController::viewDidLoad();
    // The controller owns the buttons and the buttons keep their handlers, so a strong pointer in
    // a handler would form a cycle and keep the alert alive.
    std::weak_ptr<PermissionPrescreenAlertViewController> weak =
        std::static_pointer_cast<PermissionPrescreenAlertViewController>(shared_from_this());
    const auto on = [&](const std::shared_ptr<platform::Button>& button,
                        void (PermissionPrescreenAlertViewController::*action)()) {
        button->addTarget(
            this,
            [weak, action](platform::Control&) {
                if (auto self = weak.lock()) ((*self).*action)();
            },
            platform::ControlEventTouchUpInside);
    };
    on(acceptButton_, &PermissionPrescreenAlertViewController::acceptButtonPressed);
    on(dismissButton_, &PermissionPrescreenAlertViewController::declineButtonPressed);
    on(closeButton_, &PermissionPrescreenAlertViewController::closeButtonPressed);
    // The buttons are wired before this check, so an alert of another type can still be closed,
    // though it gets no image or text.
    if (alertType_ != 0 && alertType_ != 1) return;
    const bool push = alertType_ == 0;
    iconImageView_->setImage(platform::Image::imageNamed(push ? "ic_permissions_push_notifications" : "ic_permissions_location"));
    titleLabel_->setText(
        permissionText(push ? "permissionPreScreenUpdatedNewsAndFeatures" : "permissionPreScreenLocationMusicMap"));
    subtitleLabel_->setText(
        permissionText(push ? "permissionPreScreenNotificationAccept" : "permissionPreScreenAllowLocationAccess"));
    acceptButton_->setTitle(permissionText("generalOKButtonTitleStringKey"), platform::ControlStateNormal);
    dismissButton_->setTitle(permissionText("microphoneRequestPermissionScreenDeclinePermissionButtonTitle"),
                             platform::ControlStateNormal);
}

// Logs again on each appearance, one display event per choice; types other than 0 and 1 log
// nothing.
void PermissionPrescreenAlertViewController::viewDidAppear(bool animated) {
    platform::ViewController::viewDidAppear(animated);
    if (alertType_ == 0) {
        permissionEvent("push_permission", "preScreenPushAllow", "display");
        permissionEvent("push_permission", "preScreenPushDontAllow", "display");
    } else if (alertType_ == 1) {
        permissionEvent("location_permission", "preScreenLocationAllow", "display");
        permissionEvent("location_permission", "preScreenLocationDontAllow", "display");
    }
}

void PermissionPrescreenAlertViewController::dismissAlert() {
    // Without an app-wide window controller the call does nothing and the alert is not dismissed.
    if (auto window = VQUWindowViewController::appWideWindowViewController())
        window->dismissAlertViewController(shared_from_this(), true, {});
}

void PermissionPrescreenAlertViewController::acceptButtonPressed() {
    dismissAlert();
    // The alert is already closing here. In the background neither the events nor the system
    // request follow.
    if (platform::ApplicationHost::sharedApplicationState() == platform::ApplicationState::Background) return;
    if (alertType_ == 1) {
        logLocationPermission();
        PRVLocationManager::sharedPRVLocationManager()->submitRequest(std::make_shared<PRVLocationManagerRequest>());
    } else if (alertType_ == 0) {
        logNotificationPermission();
        auto& center = platform::UserNotificationCenter::currentNotificationCenter();
        // No completion handler is passed, so the answer is not read here, and the registration
        // below follows at once without waiting for it.
        center.requestAuthorizationWithOptions(platform::UserNotificationCenter::Alert | platform::UserNotificationCenter::Sound,
                                               nullptr);
        center.registerForRemoteNotifications();
    }
}

void PermissionPrescreenAlertViewController::declineButtonPressed() {
    const bool push = alertType_ == 0;
    // Uses the page names that viewDidAppear logs under, whereas the static denied functions log
    // the same elements under "permissionsScreen". Swapping one for the other would change the
    // recorded page.
    permissionEvent(push ? "push_permission" : "location_permission",
                    push ? "preScreenPushDontAllow" : "preScreenLocationDontAllow", "tap");
    dismissAlert();
}

// Unlike decline, closing logs no event.
void PermissionPrescreenAlertViewController::closeButtonPressed() { dismissAlert(); }
