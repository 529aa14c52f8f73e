#include "Classes/settings/AccountEditingViewController.h"

#include "Classes/account/VQVarnelloAccountController.h"
#include "Classes/ui/VQUSheet.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"

#include <algorithm>
#include <map>

AccountEditingViewController::AccountEditingViewController() = default;

AccountEditingViewController::~AccountEditingViewController() {
    if (varnelloController_) varnelloController_->setDelegate({});
}

std::shared_ptr<const platform::Image> AccountEditingViewController::editingImageForTag(long tag) {
    static const std::map<long, std::string> names = {
        {1, "ic_profile_name"}, {15, "icon-textfield-confirmed"}, {16, "ios7_chevron"}};
    auto it = names.find(tag);
    return it == names.end() ? nullptr : platform::Image::imageNamed(it->second);
}

std::shared_ptr<platform::ImageView> AccountEditingViewController::editingImageViewForTag(long tag) {
    auto view = std::make_shared<platform::ImageView>(platform::Rect{0, 0, 34, 28});
    view->setImage(editingImageForTag(tag));
    view->setContentMode(platform::ContentMode::Center);
    view->setAutoresizingMask(platform::AutoresizingFlexibleLeftMargin);
    if (tag == 16) view->sizeToFit();
    return view;
}

std::shared_ptr<platform::Button> AccountEditingViewController::editingButtonForTag(long tag) {
    auto button = std::make_shared<platform::Button>(platform::Rect{0, 0, 34, 28}, platform::ButtonType::Custom);
    auto image = editingImageForTag(tag);
    button->setImage(image, platform::ControlStateNormal);
    button->setImage(image, platform::ControlStateHighlighted);
    return button;
}

void AccountEditingViewController::viewDidLoad() {
    VQViewController::viewDidLoad();
    const auto& host = contentView() ? contentView() : view();
    scrollView_ = std::make_shared<platform::ScrollView>(host->bounds());
    scrollView_->setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight);
}

void AccountEditingViewController::focusInputView(const platform::ViewPtr& input) {
    auto scroll = scrollView();
    if (!input || !scroll) return;
    const platform::Rect frame = input->convertRectToView(input->bounds(), scroll.get());
    const double visibleTop = scroll->contentOffset().y, visibleHeight = scroll->bounds().height();
    double y = visibleTop;
    if (frame.maxY() > visibleTop + visibleHeight) y = frame.maxY() - visibleHeight;
    if (frame.y() < y) y = frame.y();
    if (y != visibleTop) scroll->setContentOffset({scroll->contentOffset().x, std::max(0.0, y)}, true);
}

void AccountEditingViewController::handleDismissPickerSheet() {
    pickerStrings_.clear();
    if (pickerSheet_) pickerSheet_->dismissSheetAnimated(true);
    pickerSheet_.reset();
    if (pickerPopover_) pickerPopover_->dismissPopoverAnimated(true);
    pickerPopover_.reset();
    focusInputView(nullptr);
}

const std::shared_ptr<VQVarnelloAccountController>& AccountEditingViewController::varnelloController() {
    if (!varnelloController_) {
        varnelloController_ = std::make_shared<VQVarnelloAccountController>();
        varnelloController_->setDelegate(std::dynamic_pointer_cast<VQAccountControllerDelegate>(shared_from_this()));
    }
    return varnelloController_;
}

std::optional<std::string> AccountEditingViewController::titleForRow(const platform::PickerView&, long row, long) {
    if (row < 0 || row >= static_cast<long>(pickerStrings_.size())) return std::nullopt;
    return pickerStrings_[static_cast<std::size_t>(row)];
}
