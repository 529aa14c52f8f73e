#pragma once

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/SequenceChecker.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <vector>

// The modal screen shown when a search or a voice query needs the microphone and may not use it:
// while the user was never asked it offers to ask; after a refusal it tells the steps that switch
// the microphone on in the system's settings. It closes once the microphone is granted, or when
// the user declines. Made and used on the main thread.
class VQUMicrophonePermissionRequestViewController : public platform::ViewController {
public:
    VQUMicrophonePermissionRequestViewController();
    ~VQUMicrophonePermissionRequestViewController() override;
    std::string className() const override { return "VQUMicrophonePermissionRequestViewController"; }

    // Presents a new screen from the key window's root view controller; the central navigation's
    // presented screen, if any, is dismissed first.
    static void presentFromKeyWindow(const std::shared_ptr<platform::ViewController>& presenting);

    // True while the user may still be asked (the screen offers to ask), false after a refusal.
    bool offersToAsk() const { return offersToAsk_; }
    const std::shared_ptr<platform::Label>& titleLabel() const { return title_; }
    const std::vector<std::shared_ptr<platform::Label>>& lines() const { return lines_; }
    const std::shared_ptr<platform::Button>& grantButton() const { return grant_; }
    const std::shared_ptr<platform::Button>& declineButton() const { return decline_; }

    void grantTapped();
    void declineTapped();

    void loadView() override;
    void viewDidLoad() override;

private:
    void showState();
    void closeIfGranted();

    std::shared_ptr<platform::Label> title_;
    std::vector<std::shared_ptr<platform::Label>> lines_;
    std::shared_ptr<platform::Button> grant_, decline_;
    platform::ScopedObserver becomeActiveObserver_;
    bool offersToAsk_ = true;
    platform::SequenceChecker sequence_;
};
