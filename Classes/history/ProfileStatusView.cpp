/*
 * Fades a small window with a text label in and out on top of the status bar. initWithFrame()
 * builds the subviews and subscribes to status bar frame changes, so that place() can keep the
 * window on the bar. showDate_ carries the state between calls: show() sets it, hide() measures
 * from it to choose a delayed or an immediate doHide(), and doHide() clears it so that the end of
 * the fade can tell whether a new show() came in between.
 */
#include "Classes/history/ProfileStatusView.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/StatusBar.h"

// Creation takes two steps because setUp() calls shared_from_this(), which works once a shared_ptr
// owns the object and so not inside the constructor.
std::shared_ptr<ProfileStatusView> ProfileStatusView::initWithFrame(platform::Rect frame) {
    auto view = std::make_shared<ProfileStatusView>(frame);
    view->setUp();
    return view;
}

ProfileStatusView::ProfileStatusView(platform::Rect frame) : platform::Window(frame) {}

ProfileStatusView::~ProfileStatusView() {
    if (hideTimer_) hideTimer_->cancel();
}

void ProfileStatusView::setUp() {
    setWindowLevel(kWindowLevelStatusBar + 1);
    setBackgroundColor(platform::Color::blackColor());
    setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight);
    label_ = std::make_shared<platform::Label>(bounds());
    label_->setBackgroundColor(platform::Color::clearColor());
    label_->setTextColor(platform::Color::whiteColor());
    label_->setTextAlignment(platform::TextAlignment::Center);
    label_->setFont(platform::Font::boldSystemFontOfSize(13));
    addSubview(label_);
    mask_ = std::make_shared<platform::ImageView>(label_->frame());
    mask_->setImage(platform::Image::imageNamed("profile-syncing-mask"));
    mask_->setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight);
    addSubview(mask_);
    // The observer's block holds a weak pointer, since a strong one would keep the view alive for
    // as long as the observer is registered.
    std::weak_ptr<ProfileStatusView> weak = std::static_pointer_cast<ProfileStatusView>(shared_from_this());
    auto& center = platform::NotificationCenter::defaultCenter();
    statusBarObserver_ = platform::ScopedObserver(
        center, center.addObserver(platform::StatusBar::kDidChangeFrameNotification, nullptr, [weak](const auto&) {
            if (auto self = weak.lock()) self->place();
        }));
    place();
}

// Over the status bar, wherever it is now.
void ProfileStatusView::place() {
    const platform::Rect bar = platform::StatusBar::frame();
    if (frame().origin.x != bar.origin.x || frame().origin.y != bar.origin.y || frame().width() != bar.width() ||
        frame().height() != bar.height())
        setFrame(bar);
}

std::string ProfileStatusView::title() const { return label_ ? label_->text() : std::string(); }

void ProfileStatusView::setTitle(const std::string& title) {
    label_->setText(title);
    setNeedsLayout();
}

void ProfileStatusView::show() {
    setHidden(false);
    showDate_ = platform::Date::now();
    // A hide still waiting from an earlier showing is dropped here, or it would take the new one
    // down too soon.
    if (hideTimer_) hideTimer_->cancel();
    hideTimer_.reset();
    sweeping_ = true;
    setAlpha(0);
    auto self = std::static_pointer_cast<ProfileStatusView>(shared_from_this());
    platform::View::animateWithDuration(kFadeTime, [self] { self->setAlpha(1); });
}

void ProfileStatusView::hide() {
    // A strip shown 0.2 s ago waits another 0.5 s. Without a show date the elapsed time counts as
    // 0, so the full 0.7 s is waited. A repeated call replaces the waiting timer.
    const double elapsed = showDate_ ? platform::Date::now().timeIntervalSince(*showDate_) : 0;
    if (elapsed <= kMinShowTime) {
        if (hideTimer_) hideTimer_->cancel();
        std::weak_ptr<ProfileStatusView> weak = std::static_pointer_cast<ProfileStatusView>(shared_from_this());
        hideTimer_ = platform::DispatchQueue::main()->after(kMinShowTime - elapsed, [weak] {
            if (auto self = weak.lock()) self->doHide();
        });
    } else {
        doHide();
    }
}

void ProfileStatusView::doHide() {
    // Cleared before the fade starts, because the completion block takes a date found there as a
    // new show() and then leaves the window visible.
    showDate_.reset();
    if (hideTimer_) hideTimer_->cancel();
    hideTimer_.reset();
    setAlpha(1);
    auto self = std::static_pointer_cast<ProfileStatusView>(shared_from_this());
    platform::View::animateWithDuration(
        kFadeTime, [self] { self->setAlpha(0); },
        [self](bool) {
            // A show during the fade keeps the strip up.
            if (self->showDate_) return;
            self->setHidden(true);
            self->sweeping_ = false;
        });
}

void ProfileStatusView::layoutSubviews() {
    platform::Window::layoutSubviews();
    if (label_) label_->setFrame(bounds());
}
