#include "Classes/ui/VQUCustomViewSheetViewController.h"

#include "Classes/ui/VQULocalizedString.h"
#include "platform/ui/Window.h"

using platform::Rect;

std::shared_ptr<VQUCustomViewSheetViewController>
VQUCustomViewSheetViewController::initWithCustomViewController(platform::ViewControllerPtr hosted) {
    auto sheet = std::make_shared<VQUCustomViewSheetViewController>();
    sheet->customViewController_ = std::move(hosted);
    sheet->setModalPresentationStyle(platform::ModalPresentationStyle::Custom);
    if (auto* child = dynamic_cast<VQUCustomViewControllerParentSheetViewController*>(sheet->customViewController_.get()))
        child->setParentSheetViewController(sheet);
    return sheet;
}

const std::shared_ptr<platform::Button>& VQUCustomViewSheetViewController::cancelButton() {
    if (cancelButton_) return cancelButton_;
    cancelButton_ = std::make_shared<platform::Button>(Rect{0, 0, 20, 20});
    cancelButton_->setTitle(VQULocalizedString::generalCancelButtonTitleStringKey(), platform::ControlStateNormal);
    cancelButton_->titleLabel()->setFont(platform::Font::systemFontOfSize(15));
    cancelButton_->setTitleColor(platform::Color::colorWithWhite(0.6, 1), platform::ControlStateNormal);
    cancelButton_->setBackgroundColor(platform::Color::colorWithWhite(38 / 255.0, 1));
    cancelButton_->setCornerRadius(8);
    cancelButton_->addTarget(
        this, [this](platform::Control&) { cancelButtonTapped(); }, platform::ControlEventTouchUpInside);
    return cancelButton_;
}

const std::shared_ptr<platform::Button>& VQUCustomViewSheetViewController::backgroundCancelButton() {
    if (backgroundCancelButton_) return backgroundCancelButton_;
    backgroundCancelButton_ = std::make_shared<platform::Button>();
    backgroundCancelButton_->addTarget(
        this, [this](platform::Control&) { cancelButtonTapped(); }, platform::ControlEventTouchUpInside);
    return backgroundCancelButton_;
}

// The screen below shows through: the sheet draws only its dimming, card and button.
void VQUCustomViewSheetViewController::viewDidLoad() {
    view()->setBackgroundColor(platform::Color::clearColor());
    dimmingView_ = std::make_shared<platform::View>(view()->bounds());
    dimmingView_->setTag(kDimmingViewTag);
    dimmingView_->setBackgroundColor(platform::Color::colorWithWhite(0, 1));
    dimmingView_->setAlpha(0);
    dimmingView_->setUserInteractionEnabled(false);
    card_ = std::make_shared<platform::View>(view()->bounds());
    view()->addSubview(dimmingView_);
    view()->addSubview(card_);
    card_->addSubview(backgroundCancelButton());
    card_->addSubview(cancelButton());
    if (!customViewController_) return;
    addChildViewController(customViewController_);
    customViewController_->didMoveToParentViewController(this);
    card_->addSubview(customViewController_->view());
    customViewController_->view()->setCornerRadius(8);
    customViewController_->view()->setClipsToBounds(true);
}

void VQUCustomViewSheetViewController::viewWillLayoutSubviews() {
    const Rect b = view()->bounds();
    const platform::Window* window = view()->window();
    const platform::EdgeInsets safe = window ? window->safeAreaInsets() : platform::EdgeInsets{};
    dimmingView_->setFrame(b);
    card_->setBounds({0, 0, b.width(), b.height()});
    backgroundCancelButton()->setFrame(b);
    const Rect cancel{16, b.height() - (safe.bottom + 12) - 50, b.width() - 32, 50};
    cancelButton()->setFrame(cancel);
    if (!customViewController_) return;
    auto* hosted = dynamic_cast<VQUCustomViewControllerParentSheetViewController*>(customViewController_.get());
    const std::optional<double> preferred = hosted ? hosted->preferredHeight() : std::nullopt;
    const double wanted = preferred ? *preferred : customViewController_->view()->bounds().height();
    const double room = b.height() - safe.top - cancel.height() - 8 - (safe.bottom + 12);
    const double h = room < wanted ? room : wanted;
    customViewController_->view()->setFrame({16, cancel.y() - 8 - h, b.width() - 32, h});
}

bool VQUCustomViewSheetViewController::presentFrom(platform::ViewController& presenter) {
    auto self = std::static_pointer_cast<VQUCustomViewSheetViewController>(shared_from_this());
    if (!presenter.presentViewController(self, false)) return false;
    // Starts one full height lower and slides into place as the screen dims.
    const Rect final = view()->bounds();
    card_->setFrame({final.x(), final.height(), final.width(), final.height()});
    platform::View::animateWithDuration(kDuration, 0, 0, [&] {
        card_->setFrame(final);
        dimmingView_->setAlpha(kDimmedAlpha);
    });
    return true;
}

void VQUCustomViewSheetViewController::dismissSheet(bool animated, std::function<void()> completion) {
    const Rect g = card_ ? card_->frame() : Rect{};
    auto self = std::static_pointer_cast<VQUCustomViewSheetViewController>(shared_from_this());
    platform::View::animateWithDuration(
        animated ? kDuration : 0, 0, 0,
        [&] {
            if (card_) card_->setFrame({g.x(), g.height(), g.width(), g.height()});
            if (dimmingView_) dimmingView_->setAlpha(0);
        },
        [self, animated, completion](bool) { self->dismissViewControllerAnimated(animated, completion); });
}

void VQUCustomViewSheetViewController::cancelButtonTapped() {
    auto self = std::static_pointer_cast<VQUCustomViewSheetViewController>(shared_from_this());
    dismissSheet(true, [self] { self->reportDismissal(std::nullopt); });
}

void VQUCustomViewSheetViewController::reportDismissal(const std::optional<platform::Value>& returnObject) {
    if (auto delegate = delegate_.lock()) delegate->dismissed(*this, returnObject);
}
