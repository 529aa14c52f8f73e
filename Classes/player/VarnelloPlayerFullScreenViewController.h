#pragma once

#include "Classes/playerscreens/fullscreen/VQUPlayerFullScreenViewController.h"
#include "platform/foundation/SequenceChecker.h"

#include <memory>
#include <optional>
#include <string>

class NotificationToastView;

// The application's full-screen player: the player library's screen that, on appearing after the
// user started a video from a place that asks for it, offers once to make the video service the
// default player. Main thread only.
class VarnelloPlayerFullScreenViewController : public VQUPlayerFullScreenViewController {
public:
    static constexpr const char* kOfferShownOnceKey = "userDefaultsChangeDefaultPlayerToYTNotificationShownOnceKey";
    static constexpr double kConfirmationDuration = 2.0;

    static std::shared_ptr<VarnelloPlayerFullScreenViewController>
    initWithNibName(std::optional<std::string> name = kInterfaceName);
    std::string className() const override { return "VarnelloPlayerFullScreenViewController"; }

    void viewDidAppear(bool animated) override;
    // Shows the offer when one is pending and no coach mark is up; the pending flag is cleared first.
    void offerYouTubeAsDefaultPlayer();
    void acceptYouTubeDefaultPlayer(NotificationToastView& toast);
    void declineYouTubeDefaultPlayer(NotificationToastView& toast);

    // The offer while it is up, and the confirmation after a change.
    std::shared_ptr<NotificationToastView> offerToast() const { return offerToast_.lock(); }
    std::shared_ptr<NotificationToastView> confirmationToast() const { return confirmationToast_.lock(); }

private:
    void logOfferEvent(const char* element, const char* impression);
    void showConfirmation();

    std::weak_ptr<NotificationToastView> offerToast_;
    std::weak_ptr<NotificationToastView> confirmationToast_;
    platform::SequenceChecker offerSequence_;
};
