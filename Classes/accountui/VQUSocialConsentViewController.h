#pragma once

#include "platform/foundation/SequenceChecker.h"
#include "platform/system/FacebookKit.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

#include <functional>
#include <memory>

// The social network's consent dialog, as its app shows it over this one during a sign-in: who
// is signed in to the network, what the application asks for, and Continue or Cancel. The
// answer is given once, after the dialog has gone. Presented through the topmost window
// controller (the account flow's, over the app); main thread only.
class VQUSocialConsentViewController : public platform::ViewController {
public:
    using Answer = std::function<void(bool consented)>;
    static constexpr double kPresentedWidth = 300;
    static constexpr double kPresentedHeight = 290;

    VQUSocialConsentViewController(platform::FacebookKit::ConsentRequest request, Answer answer);
    ~VQUSocialConsentViewController() override;
    std::string className() const override { return "VQUSocialConsentViewController"; }

    // Over the topmost window controller; without one the answer is no at once.
    static void present(const platform::FacebookKit::ConsentRequest& request, Answer answer);

    const std::shared_ptr<platform::Button>& continueButton() const { return continueButton_; }
    const std::shared_ptr<platform::Button>& cancelButton() const { return cancelButton_; }
    const std::shared_ptr<platform::Label>& messageLabel() const { return messageLabel_; }

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
    void continueTapped() { close(true); }
    void cancelTapped() { close(false); }

private:
    void close(bool consented);

    platform::FacebookKit::ConsentRequest request_;
    Answer answer_;
    bool closing_ = false;
    std::shared_ptr<platform::ImageView> iconView_;
    std::shared_ptr<platform::Label> titleLabel_;
    std::shared_ptr<platform::Label> messageLabel_;
    std::shared_ptr<platform::Label> userLabel_;
    std::shared_ptr<platform::Button> continueButton_;
    std::shared_ptr<platform::Button> cancelButton_;
    platform::SequenceChecker sequence_;
};
