/*
 * Shows a content view as a popover when the device type is 1, and otherwise as an overlay on the
 * root view that can slide open from a given rectangle. For the slide, the sheet shrinks to the
 * content's size and clips it; finishSlideIn then spreads the sheet over the root view and fades
 * in the dimming. Dismissal runs the slide backwards and takes the sheet out of the root view. The
 * delegate hears of a dismissal that comes from a touch, the accessibility button or the popover,
 * but not of a direct call to dismissSheetAnimated.
 */
#include "Classes/ui/VQUSheet.h"

#include "Classes/ui/VQUPopoverBackgroundView.h"

#include "library/VQFoundation/UIDevice+VQF.h"
#include "platform/system/Bundle.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

using namespace platform;

namespace {
constexpr double kSlideDuration = 0.3;
constexpr double kDimDuration = 0.1;
constexpr double kTouchSlop = 16; // a touch this close above or below the content keeps the sheet
} // namespace

std::shared_ptr<VQUSheet> VQUSheet::initWithContentView(ViewPtr contentView) {
    return std::make_shared<VQUSheet>(std::move(contentView));
}

VQUSheet::VQUSheet(ViewPtr contentView) : contentView_(std::move(contentView)), pad_(deviceType_vqf() == 1) {
    // The phone views are made only here, so on a pad or without content they stay null, which the
    // later null checks rely on.
    if (pad_ || !contentView_) return;
    const Rect f = contentView_->frame();
    sheetContentViewIPhone_ = std::make_shared<VQUSheetContentView>(Rect(0, 0, double(float(f.width())), f.height()));
    sheetContentViewIPhone_->setBackgroundColor(Color::clearColor());
    sheetContentViewIPhone_->addSubview(contentView_);
    dimmedView_ = std::make_shared<View>();
    dimmedView_->setBackgroundColor(Color::colorWithWhite(0.1, 0.2));
    dimmedView_->setHidden(true);
    addSubview(dimmedView_);
}

bool VQUSheet::isPad() const { return pad_; }

// Falls back to the window if it has no root view controller. The result is null without a key
// window, and presenting then does nothing.
ViewPtr VQUSheet::rootView() const {
    std::shared_ptr<Window> window = Window::keyWindow();
    if (!window) return nullptr;
    if (auto root = window->rootViewController()) return root->view();
    return window;
}

// The arrows matter only to the popover, the direction only to the phone: 0 opens downwards, 1
// upwards, and higher values skip the slide.
void VQUSheet::presentSheetFromRect(const Rect& rect, const ViewPtr& inView, unsigned arrows, unsigned long appearanceDirection,
                                    bool animated) {
    if (isPad())
        presentOnPad(rect, inView, arrows, animated);
    else {
        appearanceDirection_ = appearanceDirection;
        presentOnPhone(rect, inView, animated);
    }
}

void VQUSheet::presentOnPhone(const Rect& rect, const ViewPtr& inView, bool animated) {
    ViewPtr root = rootView();
    if (!root || !sheetContentViewIPhone_) return;
    setBackgroundColor(Color::colorWithWhite(0.1, 0.02)); // almost clear, but it catches touches
    setFrame(Window::keyWindow()->bounds());
    root->addSubview(shared_from_this());
    // The sheet must already have its frame and superview, as the rectangle is converted into the
    // sheet's own coordinates.
    fromRect_ = convertRectFromView(rect, inView.get());
    const double y = fromRect_.minY();
    const double w = sheetContentViewIPhone_->frame().width(), h = sheetContentViewIPhone_->frame().height();
    sheetContentViewIPhone_->setFrame({0, y, w, h});
    addSubview(sheetContentViewIPhone_);
    // Needs the content in place and the sheet still at full size, since the button's frame is
    // worked out from both.
    addAccessibilityDismissButtonForAppearanceDirection(appearanceDirection_);
    isShowing_ = true;
    if (!animated || appearanceDirection_ > 1) return;

    // Read before setFrame moves the sheet, because the conversion depends on the sheet's current
    // frame.
    const double Y = convertRectToView(fromRect_, root.get()).minY();
    const bool down = appearanceDirection_ == 0;
    // With Y at 100 and a content height of 200, opening down puts the sheet at 100 and slides the
    // content from -200 to 0; opening up puts it at -100 and slides the content from 200 to 0.
    // Clipping hides the part that hasn't yet passed the edge of the rectangle.
    setFrame({0, down ? Y : Y - h, w, h});
    setClipsToBounds(true);
    sheetContentViewIPhone_->setFrame({0, down ? -h : h, w, h});
    auto content = sheetContentViewIPhone_;
    // Weak, so a pending slide doesn't keep a discarded sheet alive.
    std::weak_ptr<VQUSheet> weak = std::static_pointer_cast<VQUSheet>(shared_from_this());
    View::animateWithDuration(
        kSlideDuration,
        [content, w, h] {
            content->setFrame({0, 0, w, h});
        },
        [weak](bool) {
            if (auto self = weak.lock()) self->finishSlideIn();
        });
}

void VQUSheet::finishSlideIn() {
    ViewPtr root = superview();
    if (!root || !isShowing_) return; // dismissed while it slid
    const double y = fromRect_.minY();
    const double w = sheetContentViewIPhone_->frame().width(), h = sheetContentViewIPhone_->frame().height();
    const bool down = appearanceDirection_ == 0;
    // Offsets the content by as much as the sheet's origin moves back, so it stays where the slide
    // ended while the sheet grows.
    sheetContentViewIPhone_->setFrame({0, down ? y : y - h, w, h});
    setFrame(root->bounds());
    const Rect b = bounds();
    // Dims only the side the content opens to: from the rectangle's top edge down, or from the top
    // of the sheet to that edge.
    dimmedView_->setFrame(down ? Rect(0, y, b.width(), b.height()) : Rect(0, 0, b.width(), y));
    // Made transparent before it is shown, so that it fades in rather than appearing at once.
    dimmedView_->setAlpha(0);
    dimmedView_->setHidden(false);
    auto dimmed = dimmedView_;
    View::animateWithDuration(kDimDuration, [dimmed] { dimmed->setAlpha(1); });
    Accessibility::postNotification(UIAccessibilityScreenChangedNotification);
}

// The popover displays the content through a view controller made for it; the sheet joins the root
// view with an empty frame and shows nothing itself.
void VQUSheet::presentOnPad(const Rect& rect, const ViewPtr& inView, unsigned arrows, bool animated) {
    ViewPtr root = rootView();
    if (!root || !contentView_) return;
    auto holder = std::make_shared<ViewController>();
    holder->setView(contentView_);
    popoverControllerIPad_ = std::make_shared<PopoverController>(holder);
    popoverControllerIPad_->setBackgroundViewFactory([] { return VQUPopoverBackgroundView::initWithFrame({}); });
    popoverControllerIPad_->setPopoverContentSize(contentView_->bounds().size);
    setBackgroundColor(Color::clearColor());
    setFrame({});
    root->addSubview(shared_from_this());
    popoverControllerIPad_->presentPopoverFromRect(rect, inView, arrows, animated);
    // Lets the sheet learn when the popover is dismissed or about to be repositioned.
    popoverControllerIPad_->setDelegate(std::static_pointer_cast<VQUSheet>(shared_from_this()));
    isShowing_ = true;
}

void VQUSheet::dismissSheetAnimated(bool animated) {
    // Removal from the superview may drop the last other reference, so the sheet holds itself
    // until the method returns.
    auto keep = shared_from_this();
    // Cleared first, so that a slide-in still running finds it false and doesn't enlarge or dim
    // the sheet again.
    isShowing_ = false;
    if (isPad()) {
        if (popoverControllerIPad_) popoverControllerIPad_->dismissPopoverAnimated(animated);
        // The zero-sized holder would otherwise stay in the root view after every presentation.
        removeFromSuperview();
        return;
    }
    removeAccessibilityDismissButton();
    if (dimmedView_) dimmedView_->setHidden(true);
    ViewPtr root = superview();
    if (!animated || appearanceDirection_ > 1 || !root || !sheetContentViewIPhone_) {
        removeFromSuperview();
        Accessibility::postNotification(UIAccessibilityScreenChangedNotification);
        return;
    }
    // As in presenting, the position must be read before the sheet's frame changes.
    const double Y = convertRectToView(fromRect_, root.get()).minY();
    const double w = sheetContentViewIPhone_->frame().width(), h = sheetContentViewIPhone_->frame().height();
    const bool down = appearanceDirection_ == 0;
    setFrame({0, down ? Y : Y - h, w, h});
    sheetContentViewIPhone_->setFrame({0, 0, w, h});
    setClipsToBounds(true);
    auto content = sheetContentViewIPhone_;
    std::weak_ptr<VQUSheet> weak = std::static_pointer_cast<VQUSheet>(shared_from_this());
    View::animateWithDuration(
        kSlideDuration,
        [content, down, w, h] {
            content->setFrame({0, down ? -h : h, w, h});
        },
        [keep](bool) {
            // The captured reference keeps the sheet alive through the slide, so that it can still
            // be removed here.
            keep->removeFromSuperview();
            Accessibility::postNotification(UIAccessibilityScreenChangedNotification);
        });
}

// Adds at most one button, and only while VoiceOver runs, as a way to dismiss without finding the
// empty area by touch. For direction 0, content 200 high in a sheet 800 high gives a button that
// starts 200 below the content's top and is 600 high. Directions above 1 get an empty frame.
void VQUSheet::addAccessibilityDismissButtonForAppearanceDirection(unsigned long direction) {
    if (accessibilityDismissButton_ || !Accessibility::isVoiceOverRunning() || !sheetContentViewIPhone_) return;
    const Rect content = sheetContentViewIPhone_->bounds();
    const Rect b = bounds();
    Rect inContent;
    if (direction == 0)
        inContent = {0, content.minY() + content.height(), b.width(), b.height() - content.height() - content.minY()};
    else if (direction == 1)
        inContent = {0, 0, b.width(), b.height() - content.height()};
    auto button = Button::buttonWithType(ButtonType::Custom);
    button->setFrame(direction <= 1 ? convertRectFromView(inContent, sheetContentViewIPhone_.get()) : Rect());
    button->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    button->setBackgroundColor(Color::clearColor());
    button->setAccessibilityLabel(Bundle::mainBundle()->localizedString("mapsDismissButtonAccessibilitylabelStringKey"));
    // The sheet owns the button, so a strong capture would make a cycle that keeps both alive.
    std::weak_ptr<VQUSheet> weak = std::static_pointer_cast<VQUSheet>(shared_from_this());
    button->addTarget(
        this,
        [weak](Control&) {
            if (auto self = weak.lock()) self->accessibilityTap();
        },
        ControlEventTouchUpInside);
    addSubview(button);
    accessibilityDismissButton_ = button;
}

void VQUSheet::removeAccessibilityDismissButton() {
    if (!accessibilityDismissButton_) return;
    accessibilityDismissButton_->removeFromSuperview();
    accessibilityDismissButton_.reset();
}

void VQUSheet::accessibilityTap() {
    auto keep = shared_from_this();
    dismissSheetAnimated(true);
    // Told as soon as the dismissal has started; an animated slide is still running then.
    if (auto d = delegate()) d->sheetViewDidDismiss(*this);
}

// Only marks the sheet for dismissal; touchesEnded carries it out.
void VQUSheet::touchesBegan(const std::vector<Touch>& touches) {
    if (touches.empty() || !sheetContentViewIPhone_) return;
    const Point at = touches.front().locationInView(*this);
    ViewPtr hit = hitTest(at);
    if (hit.get() != this && hit != dimmedView_) return; // a touch on the content is the content's
    Rect area = sheetContentViewIPhone_->frame();
    // Widened vertically only: content from 100 to 300 keeps the sheet for touches from 84 up to
    // about 316, while a touch beside it dismisses.
    area = {area.x(), area.y() - kTouchSlop, area.width(), area.height() + 2 * kTouchSlop};
    if (!area.contains(at)) shouldDismissOnceTouchesEnd_ = true;
}

void VQUSheet::touchesEnded(const std::vector<Touch>&) {
    if (!shouldDismissOnceTouchesEnd_) return;
    auto keep = shared_from_this();
    dismissSheetAnimated(true);
    if (auto d = delegate()) d->sheetViewDidDismiss(*this);
}

// The popover is already gone, so only the empty holder has to be removed before the delegate is
// told.
void VQUSheet::popoverControllerDidDismissPopover(PopoverController&) {
    auto keep = shared_from_this();
    isShowing_ = false;
    removeFromSuperview();
    if (auto d = delegate()) d->sheetViewDidDismiss(*this);
}

// Both arguments are references, so the delegate can change them in place; without a delegate they
// stay as they came.
void VQUSheet::popoverControllerWillRepositionPopoverToRect(PopoverController&, Rect& rect, ViewPtr& view) {
    if (auto d = delegate()) d->sheetViewWillRepositionPopoverToRect(*this, rect, view);
}
