/*
 * Declares an alert controller whose type, fixed at construction, selects its image, texts, events
 * and system request. The views come into being in loadView, so their accessors return null before
 * that. The log functions are static and can be called without an alert.
 */
#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

#include <cstdint>

// A small alert that explains one permission (0 notifications, 1 location) before the system
// asks; accept asks, decline and close only close. Its class operations log permission answers
// for the pre-screens too. Main thread only.
class PermissionPrescreenAlertViewController : public platform::ViewController {
public:
    // Takes any number without a check; values other than 0 and 1 give an alert with no image or
    // text, whose accept button just closes it.
    explicit PermissionPrescreenAlertViewController(std::int32_t alertType) : alertType_(alertType) {}
    // The alert has to be owned by a shared_ptr, because viewDidLoad and dismissAlert call
    // shared_from_this.
    static std::shared_ptr<PermissionPrescreenAlertViewController> initWithAlertType(std::int32_t alertType) {
        return std::make_shared<PermissionPrescreenAlertViewController>(alertType);
    }
    std::string className() const override { return "PermissionPrescreenAlertViewController"; }

    std::int32_t alertType() const { return alertType_; }
    const std::shared_ptr<platform::Button>& closeButton() const { return closeButton_; }
    const std::shared_ptr<platform::ImageView>& iconImageView() const { return iconImageView_; }
    const std::shared_ptr<platform::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<platform::Label>& subtitleLabel() const { return subtitleLabel_; }
    const std::shared_ptr<platform::Button>& acceptButton() const { return acceptButton_; }
    const std::shared_ptr<platform::Button>& dismissButton() const { return dismissButton_; }

    // Public handlers that viewDidLoad binds to the three buttons; each also dismisses the alert
    // when called directly.
    void acceptButtonPressed();
    void declineButtonPressed();
    void closeButtonPressed();

    static void logNotificationPermission();
    static void logLocationPermission();
    static void logNotificationPermissionDenied();
    static void logLocationPermissionDenied();
    static void logSystemMicrophonePermission();
    static void logSystemMicrophonePermissionDenied();

    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    void dismissAlert();

    // Not changed after construction, so texts, events and request stay in step.
    std::int32_t alertType_;
    std::shared_ptr<platform::Button> closeButton_;
    std::shared_ptr<platform::ImageView> iconImageView_;
    std::shared_ptr<platform::Label> titleLabel_;
    std::shared_ptr<platform::Label> subtitleLabel_;
    std::shared_ptr<platform::Button> acceptButton_;
    std::shared_ptr<platform::Button> dismissButton_;
};
