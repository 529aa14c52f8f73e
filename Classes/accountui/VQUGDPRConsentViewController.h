#pragma once

#include "platform/ui/ViewController.h"

#include <memory>
#include <string>

namespace platform {
class Button;
class ImageView;
class Label;
class View;
} // namespace platform

class VQUGDPRConsentViewController;

enum class GDPRConsentViewControllerType { withSignOut = 0, withCancel = 1 };

class VQUGDPRConsentViewControllerDelegate {
public:
    virtual ~VQUGDPRConsentViewControllerDelegate() = default;
    virtual void didFinishConsentWithGdprConsentViewController(VQUGDPRConsentViewController& controller,
                                                               bool emailMarketingStatus) = 0;
};

// The privacy-consent dialog: a required policy check box and an optional marketing one. Variant
// 0 (shown over pages) records the acceptance and offers signing out; variant 1 (before a social
// sign-up) has a cancel button and leaves recording to its delegate. It lives in the window
// controller's alert container and closes and grows through it. Main thread.
class VQUGDPRConsentViewController : public platform::ViewController {
public:
    static constexpr double kPresentedWidth = 300;
    static constexpr const char* kPrivacyPolicyURL = "https://www.varnello.net/index.php?action=s.privacy_policy";
    static constexpr const char* kEndUserAgreementURL = "https://www.varnello.net/end-user-agreement";

    static std::shared_ptr<VQUGDPRConsentViewController> initWithType(GDPRConsentViewControllerType type);
    explicit VQUGDPRConsentViewController(GDPRConsentViewControllerType type) : consentType_(type) {}
    std::string className() const override { return "VQUGDPRConsentViewController"; }

    void setDelegate(std::weak_ptr<VQUGDPRConsentViewControllerDelegate> delegate) { delegate_ = std::move(delegate); }
    GDPRConsentViewControllerType consentType() const { return consentType_; }
    bool gdprChecked() const { return gdprChecked_; }
    bool emailChecked() const { return emailChecked_; }

    // The dialog's height without the sign-out section (the width is not used: the texts' widths
    // are those of the presented width), and with it.
    static double preferredHeightWithWidth(double width);
    static double preferredHeightWithSignOut();

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

    void subtitleButtonTapped();
    // The sheet of the two legal documents (cancel, privacy policy, end-user agreement), also
    // opened from the create-account screen's terms lines.
    static void presentLegalDocumentsSheet();
    void gdprCheckboxTapped();
    void emailCheckboxTapped();
    void okButtonTapped();
    // Main thread: a dialog accepted and still closing, which records the acceptance once closed.
    static bool acceptedAndClosing();
    void cancelButtonTapped();
    void signOutButtonTapped();

    // The views, for tests and drawing; none before the view loads.
    const std::shared_ptr<platform::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<platform::Label>& subtitleLabel() const { return subtitleLabel_; }
    const std::shared_ptr<platform::Label>& gdprLabel() const { return gdprLabel_; }
    const std::shared_ptr<platform::ImageView>& gdprCheckboxImageView() const { return gdprCheckboxImageView_; }
    const std::shared_ptr<platform::ImageView>& emailCheckboxImageView() const { return emailCheckboxImageView_; }
    const std::shared_ptr<platform::Button>& gdprCheckboxButton() const { return gdprCheckboxButton_; }
    const std::shared_ptr<platform::Button>& emailCheckboxButton() const { return emailCheckboxButton_; }
    const std::shared_ptr<platform::Button>& okButton() const { return okButton_; }
    const std::shared_ptr<platform::Button>& cancelButton() const { return cancelButton_; }
    const std::shared_ptr<platform::Button>& signOutButton() const { return signOutButton_; }
    const std::shared_ptr<platform::View>& separatorLine() const { return separatorLine_; }

private:
    void markRequiredBoxRed();
    static void openLegalPage(const std::string& url);

    GDPRConsentViewControllerType consentType_;
    std::weak_ptr<VQUGDPRConsentViewControllerDelegate> delegate_;
    bool gdprChecked_ = false;
    bool emailChecked_ = false;
    std::shared_ptr<platform::Label> titleLabel_, subtitleLabel_, gdprLabel_, emailLabel_;
    std::shared_ptr<platform::Button> subtitleButton_, gdprCheckboxButton_, emailCheckboxButton_, okButton_, cancelButton_,
        signOutButton_;
    std::shared_ptr<platform::ImageView> gdprCheckboxImageView_, emailCheckboxImageView_;
    std::shared_ptr<platform::View> separatorLine_;
};
