/*
 * Shows one page with two faces, chosen from the system's microphone permission: an offer to ask
 * while the user has not been asked, and numbered instructions otherwise. The views are built
 * without text, and showState fills them in and can do so again when the permission changes. The
 * page closes itself once the permission is granted, whether that comes from the system's question
 * or from a visit to the system's settings. View work stays on the main thread, and handlers hold
 * the page weakly.
 */
#include "Classes/settings/VQUMicrophonePermissionRequestViewController.h"

#include "Classes/app/VQSession.h"
#include "Classes/recognition/VQDAudioManager.h"
#include "Classes/settings/PermissionPrescreenAlertViewController.h"
#include "Classes/settings/VQUPermissionsAlertViewController.h"
#include "Classes/ui/VQUIAppearanceFactory.h"
#include "Classes/ui/VQULocalizedString.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/media/AudioSession.h"
#include "platform/system/ApplicationDelegate.h"
#include "platform/ui/Window.h"

#include <string>

namespace {

std::string microphoneText(const char* key) { return VQULocalizedString::localizedStringForKey(key); }

// The size the layout is computed from. The root view then stretches with its container through
// its autoresizing mask.
const platform::Rect kMicrophoneScreen{0, 0, 375, 667};

} // namespace

VQUMicrophonePermissionRequestViewController::VQUMicrophonePermissionRequestViewController() = default;

VQUMicrophonePermissionRequestViewController::~VQUMicrophonePermissionRequestViewController() = default;

// Anything that `presenting` shows is dismissed first, and the page is presented from the
// completion, because presenting during a dismissal could fail. The closure captures nothing, so
// it can run after the caller has gone. Without a key window or a root controller nothing is
// shown.
void VQUMicrophonePermissionRequestViewController::presentFromKeyWindow(
    const std::shared_ptr<platform::ViewController>& presenting) {
    const auto present = [] {
        auto window = platform::Window::keyWindow();
        auto root = window ? window->rootViewController() : nullptr;
        if (!root) return;
        // Shown over whatever the root already presents, so the screen is never refused.
        while (auto presented = root->presentedViewController()) root = presented;
        root->presentViewController(std::make_shared<VQUMicrophonePermissionRequestViewController>(), true);
    };
    if (presenting && presenting->presentedViewController())
        presenting->dismissViewControllerAnimated(false, present);
    else
        present();
}

void VQUMicrophonePermissionRequestViewController::loadView() {
    auto root = std::make_shared<platform::View>(kMicrophoneScreen);
    root->setBackgroundColor(platform::Color::colorWithWhite(0.1, 1));
    root->setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight);
    title_ = std::make_shared<platform::Label>(platform::Rect{24, 150, kMicrophoneScreen.width() - 48, 60});
    title_->setFont(platform::Font::boldSystemFontOfSize(22));
    title_->setTextColor(platform::Color::whiteColor());
    title_->setTextAlignment(platform::TextAlignment::Center);
    title_->setNumberOfLines(2);
    root->addSubview(title_);
    // Four lines at y = 230, 270, 310 and 350, one for each instruction step. showState indexes
    // its four step keys by this count, so the two must change together.
    for (int i = 0; i < 4; ++i) {
        auto line = std::make_shared<platform::Label>(platform::Rect{24, 230 + i * 40.0, kMicrophoneScreen.width() - 48, 36});
        line->setFont(platform::Font::systemFontOfSize(16));
        line->setTextColor(platform::Color::colorWithWhite(0.8, 1));
        line->setTextAlignment(platform::TextAlignment::Center);
        line->setNumberOfLines(2);
        root->addSubview(line);
        lines_.push_back(line);
    }
    // Half the padding on the left and the whole padding off the width leave equal margins on both
    // sides.
    grant_ = std::make_shared<platform::Button>(
        platform::Rect{VQUPermissionsAlertViewController::kButtonPadding / 2, kMicrophoneScreen.height() - 140,
                       kMicrophoneScreen.width() - VQUPermissionsAlertViewController::kButtonPadding, 48},
        platform::ButtonType::Custom);
    grant_->setBackgroundColor(VQUIAppearanceFactory::globalTintColor());
    grant_->setTitleColor(platform::Color::whiteColor(), platform::ControlStateNormal);
    decline_ = std::make_shared<platform::Button>(
        platform::Rect{kMicrophoneScreen.width() / 2 - 100, kMicrophoneScreen.height() - 80, 200, 40},
        platform::ButtonType::Custom);
    decline_->setTitleColor(platform::Color::colorWithWhite(0.8, 1), platform::ControlStateNormal);
    root->addSubview(grant_);
    root->addSubview(decline_);
    setView(root);
}

// Needs the views from loadView, and an instance owned by a shared_ptr, since shared_from_this is
// used here.
void VQUMicrophonePermissionRequestViewController::viewDidLoad() {
    sequence_.checkCalledOnValidSequence();
    platform::ViewController::viewDidLoad();
    // The buttons belong to this controller and store these handlers; a strong reference in them
    // would form a cycle and keep the page alive for good.
    std::weak_ptr<VQUMicrophonePermissionRequestViewController> weak =
        std::static_pointer_cast<VQUMicrophonePermissionRequestViewController>(shared_from_this());
    grant_->setMaskLayer(VQUPermissionsAlertViewController::buttonBorder(grant_->bounds().size));
    grant_->addTarget(
        this,
        [weak](platform::Control&) {
            if (auto self = weak.lock()) self->grantTapped();
        },
        platform::ControlEventTouchUpInside);
    decline_->addTarget(
        this,
        [weak](platform::Control&) {
            if (auto self = weak.lock()) self->declineTapped();
        },
        platform::ControlEventTouchUpInside);
    // The user may switch the microphone on in the system's settings and come back.
    auto& center = platform::NotificationCenter::defaultCenter();
    // The scoped observer ends the registration when the controller is destroyed.
    becomeActiveObserver_ =
        platform::ScopedObserver(center, center.addObserver(platform::UIApplicationDidBecomeActiveNotification, nullptr,
                                                            [weak](const platform::Notification&) {
                                                                if (auto self = weak.lock()) self->closeIfGranted();
                                                            }));
    showState();
}

// Reads the permission afresh on each call and keeps the answer in offersToAsk_, which grantTapped
// relies on. Each face sets the texts it shows, so it can follow the other.
void VQUMicrophonePermissionRequestViewController::showState() {
    offersToAsk_ = platform::AudioSession::sharedInstance().recordPermission() == platform::RecordPermission::Undetermined;
    if (offersToAsk_) {
        title_->setText(microphoneText("microphoneRequestPermissionScreenMessageTitle"));
        lines_[0]->setText(microphoneText("microphoneRequestPermissionScreenMessageSubtitle"));
        // The offer uses only the first line; the others are emptied so that no instruction text
        // stays on them.
        for (std::size_t i = 1; i < lines_.size(); ++i) lines_[i]->setText(std::string());
        grant_->setTitle(microphoneText("microphoneRequestPermissionScreenGrantPermissionButtonTitle"),
                         platform::ControlStateNormal);
        decline_->setTitle(microphoneText("microphoneRequestPermissionScreenDeclinePermissionButtonTitle"),
                           platform::ControlStateNormal);
    } else {
        title_->setText(microphoneText("microphoneBlockScreenMessageTitle"));
        const char* steps[] = {"microphoneBlockScreenInstructionGoToSettings", "microphoneBlockScreenInstructionTapPrivacy",
                               "microphoneBlockScreenInstructionTapMicrophone",
                               "microphoneBlockScreenInstructionSwitchOnVarnello"};
        // Numbering starts at 1: index 0 gives "1. " followed by the first step's text.
        for (std::size_t i = 0; i < lines_.size(); ++i)
            lines_[i]->setText(std::to_string(i + 1) + ". " + microphoneText(steps[i]));
        decline_->setTitle(microphoneText("generalOKButtonTitleStringKey"), platform::ControlStateNormal);
    }
    // The instructions leave just the decline button, now titled OK, because the system does not
    // put its question again once it has been answered.
    grant_->setHidden(!offersToAsk_);
}

void VQUMicrophonePermissionRequestViewController::grantTapped() {
    sequence_.checkCalledOnValidSequence();
    if (!offersToAsk_) return;
    std::weak_ptr<VQUMicrophonePermissionRequestViewController> weak =
        std::static_pointer_cast<VQUMicrophonePermissionRequestViewController>(shared_from_this());
    platform::AudioSession::sharedInstance().requestRecordPermission([weak](bool granted) {
        // The answer may arrive on another thread, so the work moves to the main queue before
        // touching the page. If the page has gone by then, nothing is logged and no audio setup is
        // tried.
        platform::DispatchQueue::main()->async([weak, granted] {
            auto self = weak.lock();
            if (!self) return;
            if (granted) {
                PermissionPrescreenAlertViewController::logSystemMicrophonePermission();
                VQSession::sharedInstance()->audioManager()->attemptAudioSetup();
            } else {
                PermissionPrescreenAlertViewController::logSystemMicrophonePermissionDenied();
            }
            // On a grant this closes the page. On a refusal it leaves the page open, and showState
            // then swaps the offer for the instructions, as the permission is no longer
            // undetermined.
            self->closeIfGranted();
            if (!granted) self->showState();
        });
    });
}

// Serves both faces, as decline and as OK: it only closes the page and leaves the permission as it
// is.
void VQUMicrophonePermissionRequestViewController::declineTapped() {
    sequence_.checkCalledOnValidSequence();
    dismissViewControllerAnimated(true);
}

// Asks the system rather than trusting a passed answer, so both callers can share it. The
// application may become active just as the answer arrives; the isBeingDismissed test keeps the
// second call from dismissing again.
void VQUMicrophonePermissionRequestViewController::closeIfGranted() {
    if (platform::AudioSession::sharedInstance().recordPermission() == platform::RecordPermission::Granted && !isBeingDismissed())
        dismissViewControllerAnimated(true);
}
