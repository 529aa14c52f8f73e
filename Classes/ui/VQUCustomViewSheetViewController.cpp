/*
 * Presents a hosted view controller as a card above a cancel button, sliding up from below over a
 * dimmed screen. The sheet acts as its own transitioning delegate and animator, so presenting or
 * dismissing it leads back to animateTransition, which picks the direction. Layout places the
 * cancel button from the bottom up and gives the card what height remains. Both buttons end in
 * cancelButtonTapped, which dismisses the sheet and then tells the delegate.
 */
#include "Classes/ui/VQUCustomViewSheetViewController.h"

#include "Classes/ui/VQULocalizedString.h"
#include "platform/ui/Window.h"

using platform::Rect;

std::shared_ptr<VQUCustomViewSheetViewController>
VQUCustomViewSheetViewController::initWithCustomViewController(platform::ViewControllerPtr hosted) {
    auto sheet = std::make_shared<VQUCustomViewSheetViewController>();
    sheet->customViewController_ = std::move(hosted);
    sheet->setModalPresentationStyle(platform::ModalPresentationStyle::Custom);
    sheet->setTransitioningDelegate(sheet);
    // Hosted controllers that implement the parent-sheet interface get a link to the sheet; for
    // others, or a null one, the cast yields null and the step is skipped.
    if (auto* child = dynamic_cast<VQUCustomViewControllerParentSheetViewController*>(sheet->customViewController_.get()))
        child->setParentSheetViewController(sheet);
    return sheet;
}

// Built on first use, so viewDidLoad and the layout pass reach the same button whichever runs
// first.
const std::shared_ptr<platform::Button>& VQUCustomViewSheetViewController::cancelButton() {
    if (cancelButton_) return cancelButton_;
    cancelButton_ = std::make_shared<platform::Button>(Rect{0, 0, 20, 20});
    cancelButton_->setTitle(VQULocalizedString::generalCancelButtonTitleStringKey(), platform::ControlStateNormal);
    cancelButton_->titleLabel()->setFont(platform::Font::systemFontOfSize(15));
    cancelButton_->setTitleColor(platform::Color::colorWithWhite(0.6, 1), platform::ControlStateNormal);
    cancelButton_->setBackgroundColor(platform::Color::colorWithWhite(38 / 255.0, 1));
    cancelButton_->setCornerRadius(8);
    // The sheet owns the button, so capturing a shared pointer to the sheet here would make a
    // cycle that keeps both alive.
    cancelButton_->addTarget(
        this, [this](platform::Control&) { cancelButtonTapped(); }, platform::ControlEventTouchUpInside);
    return cancelButton_;
}

// Fills the whole sheet and shares the cancel handler, so a tap outside the card works as Cancel.
const std::shared_ptr<platform::Button>& VQUCustomViewSheetViewController::backgroundCancelButton() {
    if (backgroundCancelButton_) return backgroundCancelButton_;
    backgroundCancelButton_ = std::make_shared<platform::Button>();
    backgroundCancelButton_->addTarget(
        this, [this](platform::Control&) { cancelButtonTapped(); }, platform::ControlEventTouchUpInside);
    return backgroundCancelButton_;
}

// The screen below shows through: the sheet draws only its card and buttons over the dimming
// view of its container.
void VQUCustomViewSheetViewController::viewDidLoad() {
    view()->setBackgroundColor(platform::Color::clearColor());
    // Added first so that it lies beneath the cancel button and the card; on top it would take
    // their touches.
    view()->addSubview(backgroundCancelButton());
    view()->addSubview(cancelButton());
    if (!customViewController_) return;
    addChildViewController(customViewController_);
    customViewController_->didMoveToParentViewController(this);
    view()->addSubview(customViewController_->view());
    customViewController_->view()->setCornerRadius(8);
    customViewController_->view()->setClipsToBounds(true);
}

void VQUCustomViewSheetViewController::viewWillLayoutSubviews() {
    const Rect b = view()->bounds();
    const platform::Window* window = view()->window();
    // Before the view is in a window the insets count as zero.
    const platform::EdgeInsets safe = window ? window->safeAreaInsets() : platform::EdgeInsets{};
    backgroundCancelButton()->setFrame(b);
    const Rect cancel{16, b.height() - (safe.bottom + 12) - 50, b.width() - 32, 50};
    cancelButton()->setFrame(cancel);
    if (!customViewController_) return;
    auto* hosted = dynamic_cast<VQUCustomViewControllerParentSheetViewController*>(customViewController_.get());
    const std::optional<double> preferred = hosted ? hosted->preferredHeight() : std::nullopt;
    // A preferred height wins; otherwise the card keeps the height its view already has.
    const double wanted = preferred ? *preferred : customViewController_->view()->bounds().height();
    // With height 800 and safe insets of 44 above and 34 below, Cancel starts at 704 and the room
    // is 652. A card wanting 300 starts at 396; one wanting 700 is cut to 652 and starts at 44,
    // just under the top inset.
    const double room = b.height() - safe.top - cancel.height() - 8 - (safe.bottom + 12);
    const double h = room < wanted ? room : wanted;
    customViewController_->view()->setFrame({16, cancel.y() - 8 - h, b.width() - 32, h});
}

bool VQUCustomViewSheetViewController::presentFrom(platform::ViewController& presenter) {
    return presenter.presentViewController(shared_from_this(), true);
}

// The delegate is not told from here; cancelButtonTapped does that in the completion it passes.
void VQUCustomViewSheetViewController::dismissSheet(bool animated, std::function<void()> completion) {
    dismissViewControllerAnimated(animated, completion);
}

std::shared_ptr<platform::ViewControllerAnimatedTransitioning>
VQUCustomViewSheetViewController::animationControllerForPresentedController(platform::ViewController&, platform::ViewController&,
                                                                            platform::ViewController&) {
    return std::static_pointer_cast<VQUCustomViewSheetViewController>(shared_from_this());
}

std::shared_ptr<platform::ViewControllerAnimatedTransitioning>
VQUCustomViewSheetViewController::animationControllerForDismissedController(platform::ViewController&) {
    return std::static_pointer_cast<VQUCustomViewSheetViewController>(shared_from_this());
}

void VQUCustomViewSheetViewController::animateTransition(platform::ViewControllerContextTransitioning& context) {
    // One animator serves both directions, so the presented controller's state tells them apart.
    if (context.toViewController() && context.toViewController()->isBeingPresented())
        animatePresentation(context);
    else
        animateDismissal(context);
}

// From one full height lower into place as the screen behind dims.
void VQUCustomViewSheetViewController::animatePresentation(platform::ViewControllerContextTransitioning& context) {
    const platform::ViewPtr& container = context.containerView();
    dimmingView_ = std::make_shared<platform::View>(container->bounds());
    dimmingView_->setAlpha(0);
    // The tag lets animateDismissal find this view again through the container.
    dimmingView_->setTag(kDimmingViewTag);
    dimmingView_->setBackgroundColor(platform::Color::colorWithWhite(0, 1));
    container->addSubview(dimmingView_);
    container->addSubview(view());
    const Rect final = context.finalFrameForPresentedViewController();
    // For a sheet filling its container from y = 0, this starts it exactly below the visible area.
    view()->setFrame({final.x(), final.height(), final.width(), final.height()});
    // The shared pointer keeps the context alive until the fade ends, when completeTransition must
    // be called to finish the presentation.
    auto done = context.shared_from_this();
    platform::View::animateWithDuration(
        transitionDuration(&context), 0, 0,
        [&] {
            view()->setFrame(final);
            dimmingView_->setAlpha(kDimmedAlpha);
        },
        [done](bool) { done->completeTransition(true); });
}

void VQUCustomViewSheetViewController::animateDismissal(platform::ViewControllerContextTransitioning& context) {
    const Rect g = view()->frame();
    // May be null when the container has no view with the tag; the sheet then slides out without a
    // fade.
    platform::ViewPtr dimming = context.containerView()->viewWithTag(kDimmingViewTag);
    auto done = context.shared_from_this();
    platform::View::animateWithDuration(
        transitionDuration(&context), 0, 0,
        [&] {
            view()->setFrame({g.x(), g.height(), g.width(), g.height()});
            if (dimming) dimming->setAlpha(0);
        },
        [done](bool) { done->completeTransition(true); });
}

void VQUCustomViewSheetViewController::cancelButtonTapped() {
    // Holding the sheet here keeps it alive past its dismissal, so the delegate can still be given
    // a valid reference.
    auto self = std::static_pointer_cast<VQUCustomViewSheetViewController>(shared_from_this());
    // Reported once the dismissal has ended, with nullopt because cancelling returns no object.
    dismissSheet(true, [self] { self->reportDismissal(std::nullopt); });
}

void VQUCustomViewSheetViewController::reportDismissal(const std::optional<platform::Value>& returnObject) {
    // The delegate is held weakly; if it has gone, the dismissal passes unreported.
    if (auto delegate = delegate_.lock()) delegate->dismissed(*this, returnObject);
}
