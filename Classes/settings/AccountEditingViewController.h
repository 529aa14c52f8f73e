#pragma once

#include "Classes/account/VQAccountControllerDelegate.h"
#include "Classes/ui/VQUPickerSheetView.h"
#include "Classes/ui/VQViewController.h"

#include "platform/ui/PopoverController.h"
#include "platform/ui/ScrollView.h"

#include <memory>
#include <string>
#include <vector>

class VQUSheet;
class VQVarnelloAccountController;
namespace platform {
class Button;
class Image;
class ImageView;
} // namespace platform

// The base of the screens that edit account data and settings: a scroll view made at load, the
// editing images by tag, one picker (a sheet on phones, a popover on tablets) over a list of
// strings, keyboard focus that scrolls the field into view, and the own account's controller,
// whose changes subclasses hear. Main thread only.
class AccountEditingViewController : public VQViewController,
                                     public VQUPickerSheetViewDelegate,
                                     public virtual VQVarnelloAccountControllerDelegate {
public:
    AccountEditingViewController();
    ~AccountEditingViewController() override;
    std::string className() const override { return "AccountEditingViewController"; }

    double cellViewXInset() const { return isPad() ? 10 : 6; }
    double cellViewHeaderXInset() const { return isPad() ? 44 : 12; }

    virtual std::shared_ptr<platform::ScrollView> scrollView() const { return scrollView_; }

    static std::shared_ptr<const platform::Image> editingImageForTag(long tag);
    // 34 × 28, centred, flexible left margin; tag 16 (the chevron) takes its image's size.
    static std::shared_ptr<platform::ImageView> editingImageViewForTag(long tag);
    static std::shared_ptr<platform::Button> editingButtonForTag(long tag);

    // Scrolls the scroll view so the view shows; none scrolls nothing.
    void focusInputView(const platform::ViewPtr& view);

    const std::shared_ptr<VQUSheet>& pickerSheet() const { return pickerSheet_; }
    void setPickerSheet(std::shared_ptr<VQUSheet> sheet) { pickerSheet_ = std::move(sheet); }
    const std::shared_ptr<platform::PopoverController>& pickerPopover() const { return pickerPopover_; }
    void setPickerPopover(std::shared_ptr<platform::PopoverController> popover) { pickerPopover_ = std::move(popover); }
    const std::vector<std::string>& pickerStrings() const { return pickerStrings_; }
    void setPickerStrings(std::vector<std::string> strings) { pickerStrings_ = std::move(strings); }
    // Clears the strings, dismisses and drops sheet and popover, focuses nothing.
    virtual void handleDismissPickerSheet();

    const std::shared_ptr<VQVarnelloAccountController>& varnelloController();

    // The picker's rows: one component, one row per string.
    long numberOfComponentsInPickerView(platform::PickerView&) override { return 1; }
    long numberOfRowsInComponent(platform::PickerView&, long) override { return static_cast<long>(pickerStrings_.size()); }
    std::optional<std::string> titleForRow(const platform::PickerView&, long row, long) override;

    void viewDidLoad() override;

private:
    std::shared_ptr<platform::ScrollView> scrollView_;
    std::shared_ptr<VQUSheet> pickerSheet_;
    std::shared_ptr<platform::PopoverController> pickerPopover_;
    std::vector<std::string> pickerStrings_;
    std::shared_ptr<VQVarnelloAccountController> varnelloController_;
};
