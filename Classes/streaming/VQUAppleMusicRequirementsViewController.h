#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

#include <cstdint>
#include <memory>
#include <vector>

enum class VQUAppleMusicRequirementsViewControllerType : std::uint8_t {
    appleMusicAccessRequired = 0,            // the user refused the application access
    iCloudMusicLibraryCapabilityRequired = 1 // the cloud music library setting is off
};

// Hears which button closed the requirements screen, before it goes.
class VQUAppleMusicRequirementsViewControllerDelegate {
public:
    virtual ~VQUAppleMusicRequirementsViewControllerDelegate() = default;
    virtual void requirementsViewControllerDidDismiss() = 0;
    virtual void requirementsViewControllerDidOpenSettings() = 0;
};

// Full screen, over the central navigation: what the subscription music service needs before
// songs can be added to the user's library, a button to the application's page of the system
// settings and a close button. Portrait only. Main thread.
class VQUAppleMusicRequirementsViewController : public platform::ViewController {
public:
    using Type = VQUAppleMusicRequirementsViewControllerType;
    static constexpr double kTopMargin = 100;
    static constexpr double kShortScreenTopMargin = 50;
    static constexpr double kShortScreenHeight = 480;

    explicit VQUAppleMusicRequirementsViewController(Type type = Type::appleMusicAccessRequired) : type_(type) {}
    std::string className() const override { return "VQUAppleMusicRequirementsViewController"; }

    Type type() const { return type_; }
    // Held strongly: the service waits on the screen's answer.
    const std::shared_ptr<VQUAppleMusicRequirementsViewControllerDelegate>& delegate() const { return delegate_; }
    void setDelegate(std::shared_ptr<VQUAppleMusicRequirementsViewControllerDelegate> delegate) {
        delegate_ = std::move(delegate);
    }

    // The explanation rows, top to bottom.
    const std::vector<platform::ViewPtr>& arrangedRows() const { return rows_; }
    const std::shared_ptr<platform::View>& stackView() const { return stackView_; }
    const std::shared_ptr<platform::Label>& lblTitle() const { return lblTitle_; }
    const std::shared_ptr<platform::Label>& lblSubtitle() const { return lblSubtitle_; }
    const std::shared_ptr<platform::Label>& lblStep3() const { return lblStep3_; }
    double topMargin() const { return topMargin_; }
    double dismissButtonTop() const { return dismissButtonTop_; }
    const std::string& pageIdentity() const { return pageIdentity_; }

    unsigned supportedInterfaceOrientations() const override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void btnDismissedTapped();
    void btnGoToSettingsTapped();

private:
    void buildRows();
    void removeRow(std::size_t index);
    void logTap(const char* element) const;

    Type type_;
    std::shared_ptr<VQUAppleMusicRequirementsViewControllerDelegate> delegate_;
    std::shared_ptr<platform::View> stackView_;
    std::vector<platform::ViewPtr> rows_;
    std::shared_ptr<platform::Label> lblTitle_;
    std::shared_ptr<platform::Label> lblSubtitle_;
    std::shared_ptr<platform::Label> lblStep3_;
    std::shared_ptr<platform::Button> btnDismiss_;
    std::shared_ptr<platform::Button> btnSettings_;
    double topMargin_ = kTopMargin;
    double dismissButtonTop_ = 0;
    std::string pageIdentity_;
};
