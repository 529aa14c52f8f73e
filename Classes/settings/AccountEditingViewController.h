#pragma once

#include "Classes/account/VQAccountControllerDelegate.h"
#include "Classes/account/VQVarnelloAccountCreator.h"
#include "Classes/ui/VQUKeyboardStateMonitorProtocol.h"
#include "Classes/ui/VQUPickerSheetView.h"
#include "Classes/ui/VQViewController.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/PopoverController.h"
#include "platform/ui/ScrollView.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class AccountEditingViewController;
class VQFacebookAccountController;
class VQUBusyStateView;
class VQUKeyboardStateMonitor;
class VQUSheet;
class VQVarnelloAccountController;
namespace platform {
class BarButtonItem;
class Button;
class Image;
class ImageView;
class TextField;
class Toolbar;
} // namespace platform

// Told before and after an account-editing screen's dismissal; both optional. A delegate that
// does not hear the dismissal also keeps the connected services from being reinstated.
class AccountEditingViewControllerAppearanceDelegate {
public:
    virtual ~AccountEditingViewControllerAppearanceDelegate() = default;
    virtual void accountEditingViewControllerWillDismiss(AccountEditingViewController&) {}
    virtual bool hearsDidDismiss() const { return false; }
    virtual void accountEditingViewControllerDidDismiss(AccountEditingViewController&) {}
};

// The base of the screens that edit account data and settings: a background image and a scroll
// view made at load, the own-account, social-network and account-creator objects with the screen
// as their delegate, a keyboard monitor while on screen that shrinks the scroll view, a
// Previous / Next / Done toolbar, a busy overlay, an information banner sliding in from the top,
// the editing images by tag, one picker (a sheet on phones, a popover on tablets) over a list of
// strings, and delayed pops and dismissals. Main thread only.
class AccountEditingViewController : public VQViewController,
                                     public VQUPickerSheetViewDelegate,
                                     public VQUKeyboardStateMonitorProtocol,
                                     public VQVarnelloAccountCreatorDelegate,
                                     public virtual VQVarnelloAccountControllerDelegate,
                                     public virtual VQFacebookAccountControllerDelegate {
public:
    using Error = std::optional<platform::Error>;
    static constexpr long kPreviousItemTag = vqu_fourCharCode("prev");
    static constexpr long kNextItemTag = vqu_fourCharCode("next");
    static constexpr long kDoneItemTag = vqu_fourCharCode("done");
    static constexpr double kBannerShownSeconds = 2.0;
    static constexpr double kBannerSlideSeconds = 0.3;

    AccountEditingViewController();
    ~AccountEditingViewController() override;
    std::string className() const override { return "AccountEditingViewController"; }

    double cellViewXInset() const { return isPad() ? 10 : 6; }
    double cellViewHeaderXInset() const { return isPad() ? 44 : 12; }
    bool adEnabled() const override { return false; }
    unsigned supportedInterfaceOrientations() const override { return isPad() ? 30 : 6; }

    virtual std::shared_ptr<platform::ScrollView> scrollView() const { return scrollView_; }
    const std::shared_ptr<platform::ImageView>& bgImageView() const { return bgImageView_; }

    // 1–14: the profile, password and e-mail icons and their error forms in pairs; 15 the check
    // mark, 16 the chevron; any other tag none.
    static std::shared_ptr<const platform::Image> editingImageForTag(long tag);
    // 34 × 28, centred, flexible height; tag 16 (the chevron) takes its image's size.
    static std::shared_ptr<platform::ImageView> editingImageViewForTag(long tag);
    // The image for the normal and the disabled state: enabled while its field shows an error.
    static std::shared_ptr<platform::Button> editingButtonForTag(long tag);

    // Scrolls the scroll view so the view shows; none returns to the top-left corner.
    void focusInputView(const platform::ViewPtr& view);
    bool ignoringKeyboardAdjustment() const { return ignoringKeyboardAdjustment_; }
    void setIgnoringKeyboardAdjustment(bool ignoring) { ignoringKeyboardAdjustment_ = ignoring; }
    VQUKeyboardStateMonitor* keyboardMonitor() const { return keyboardMonitor_.get(); }
    void keyboardMonitorAdjustViewsVerticallyBy(VQUKeyboardStateMonitor&, double offset) override;
    // A new Previous, Next, space, Done toolbar whose items call the handlers below.
    std::shared_ptr<platform::Toolbar> keyboardAccessoryView();
    static void setKeyboardToolbarItemEnabled(const std::shared_ptr<platform::Toolbar>& toolbar, long tag, bool enabled);
    virtual void handleKeyboardDone();
    virtual void handleKeyboardPrevious() {}
    virtual void handleKeyboardNext() {}

    // The field's text-did-change notifications reach textFieldDidChange while the screen lives.
    void addObserverForTextField(const std::shared_ptr<platform::TextField>& field);
    virtual void textFieldDidChange(platform::TextField&) {}

    // One overlay at a time: a second call keeps the first and its title.
    void showBusyViewWithTitle(const std::string& title, std::shared_ptr<const platform::Image> icon = nullptr);
    void hideBusyButtonsAndViews();
    const std::shared_ptr<VQUBusyStateView>& busyView() const { return busyView_; }
    // Ends the busy state; replaces any banner shown before.
    void displayInfoBannerWithTitle(const std::string& title, bool isError);
    const platform::ViewPtr& bannerView() const { return bannerView_; }

    // Pops this screen off the central navigation controller, now or after the delay, if it is
    // then on top.
    void popWithDelay(double seconds);
    // Ends the screen's modal presentation, telling the appearance delegate.
    void dismissWithDelay(double seconds);
    void setAppearanceDelegate(std::weak_ptr<AccountEditingViewControllerAppearanceDelegate> delegate) {
        appearanceDelegate_ = std::move(delegate);
    }
    bool shouldReinstateConnectedStreamingService() const { return shouldReinstateStreaming_; }
    void setShouldReinstateConnectedStreamingService(bool value) { shouldReinstateStreaming_ = value; }

    const std::shared_ptr<VQUSheet>& pickerSheet() const { return pickerSheet_; }
    void setPickerSheet(std::shared_ptr<VQUSheet> sheet) { pickerSheet_ = std::move(sheet); }
    const std::shared_ptr<platform::PopoverController>& pickerPopover() const { return pickerPopover_; }
    void setPickerPopover(std::shared_ptr<platform::PopoverController> popover) { pickerPopover_ = std::move(popover); }
    const std::vector<std::string>& pickerStrings() const { return pickerStrings_; }
    void setPickerStrings(std::vector<std::string> strings) { pickerStrings_ = std::move(strings); }
    // Clears the strings, dismisses and drops sheet and popover, focuses nothing.
    virtual void handleDismissPickerSheet();

    const std::shared_ptr<VQVarnelloAccountController>& varnelloController();
    const std::shared_ptr<VQFacebookAccountController>& facebookController();
    const std::shared_ptr<VQVarnelloAccountCreator>& accountCreator();
    void accountCreatorDidCreate(VQVarnelloAccountCreator&, const VQProposedAccount&) override {}
    void accountCreatorFailedWithError(VQVarnelloAccountCreator&, const std::optional<platform::Error>&) override {}

    // The picker's rows: one component, one row per string.
    long numberOfComponentsInPickerView(platform::PickerView&) override { return 1; }
    long numberOfRowsInComponent(platform::PickerView&, long) override { return static_cast<long>(pickerStrings_.size()); }
    std::optional<std::string> titleForRow(const platform::PickerView&, long row, long) override;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void handleDeviceOrientationChanged(const platform::Notification&) override;

private:
    platform::ViewPtr firstResponder();
    void doDismiss();
    template <typename T>
    std::weak_ptr<T> weakSelf();

    std::shared_ptr<platform::ScrollView> scrollView_;
    std::shared_ptr<platform::ImageView> bgImageView_;
    std::shared_ptr<VQUSheet> pickerSheet_;
    std::shared_ptr<platform::PopoverController> pickerPopover_;
    std::vector<std::string> pickerStrings_;
    std::shared_ptr<VQVarnelloAccountController> varnelloController_;
    std::shared_ptr<VQFacebookAccountController> facebookController_;
    std::shared_ptr<VQVarnelloAccountCreator> accountCreator_;
    std::unique_ptr<VQUKeyboardStateMonitor> keyboardMonitor_;
    std::shared_ptr<VQUBusyStateView> busyView_;
    platform::ViewPtr bannerView_;
    std::weak_ptr<AccountEditingViewControllerAppearanceDelegate> appearanceDelegate_;
    std::map<const platform::TextField*, platform::ScopedObserver> fieldObservers_;
    bool ignoringKeyboardAdjustment_ = false;
    bool shouldReinstateStreaming_ = true;
};
