/*
 * Turns keyboard notifications into two delegate calls, a vertical offset and a state change. Show
 * and hide notifications pass through notifyOffsetFromNotification, which stores the animation
 * values before it calls the delegate. Frame changes update the docked and visible flags, whose
 * setters compare old and new values so that a repeated notification stays silent. The handlers
 * share those flags and the animation fields.
 */
#include "Classes/ui/VQUKeyboardStateMonitor.h"

#include "platform/ui/Keyboard.h"
#include "platform/ui/Window.h"

using namespace platform;

namespace {

// A missing key gives the shared null value instead of inserting an entry, so callers can convert
// the result without a lookup test of their own.
const Value& info(const Notification& notification, const char* key) {
    auto it = notification.userInfo.find(key);
    return it == notification.userInfo.end() ? Value::null() : it->second;
}

} // namespace

VQUKeyboardStateMonitor::VQUKeyboardStateMonitor(std::shared_ptr<View> view) : view_(std::move(view)) {
    NotificationCenter& center = NotificationCenter::defaultCenter();
    auto observe = [&](const char* name, void (VQUKeyboardStateMonitor::*handler)(const Notification&)) {
        observers_.emplace_back(
            center, center.addObserver(name, nullptr, [this, handler](const Notification& n) { (this->*handler)(n); }));
    };
    observe(UIKeyboardWillShowNotification, &VQUKeyboardStateMonitor::keyboardWillShow);
    observe(UIKeyboardWillHideNotification, &VQUKeyboardStateMonitor::keyboardWillHide);
    observe(UIKeyboardWillChangeFrameNotification, &VQUKeyboardStateMonitor::keyboardWillChangeFrame);
    observe(UIKeyboardDidChangeFrameNotification, &VQUKeyboardStateMonitor::keyboardDidChangeFrame);
    // The docked flag falls here and not in keyboardWillHide, so it still reads true while the
    // hide offset is being reported.
    observers_.emplace_back(center, center.addObserver(UIKeyboardDidHideNotification, nullptr,
                                                       [this](const Notification&) { setKeyboardDocked(false); }));
    observers_.emplace_back(center, center.addObserver(UIKeyboardDidShowNotification, nullptr, [](const Notification&) {}));
}

std::unique_ptr<VQUKeyboardStateMonitor> VQUKeyboardStateMonitor::keyboardMonitorWithView(std::shared_ptr<View> view) {
    return std::make_unique<VQUKeyboardStateMonitor>(std::move(view));
}

VQUKeyboardStateMonitor::~VQUKeyboardStateMonitor() = default;

void VQUKeyboardStateMonitor::keyboardWillShow(const Notification& notification) {
    // On a first show keyboardVisible_ is still false, so this sets the flag silently; the later
    // change to visible then reports both in one call.
    setKeyboardDocked(true);
    notifyOffsetFromNotification(notification);
}

void VQUKeyboardStateMonitor::keyboardWillHide(const Notification& notification) { notifyOffsetFromNotification(notification); }

void VQUKeyboardStateMonitor::keyboardWillChangeFrame(const Notification& notification) { storeAnimation(notification); }

void VQUKeyboardStateMonitor::storeAnimation(const Notification& notification) {
    animationDuration_ = double(float(info(notification, UIKeyboardAnimationDurationUserInfoKey).doubleValue()));
    animationCurve_ = long(info(notification, UIKeyboardAnimationCurveUserInfoKey).integerValue());
}

Rect VQUKeyboardStateMonitor::toViewCoordinates(const Rect& screenRect) const {
    // Screen to key window, then window to the watched view.
    Rect rect = screenRect;
    if (auto window = Window::keyWindow()) rect = window->convertRectFromView(rect, nullptr);
    if (view_) rect = view_->convertRectFromView(rect, nullptr);
    return rect;
}

// The y axis points down, so a keyboard whose top moves from 568 to 352 gives 216, and the way
// back gives -216. Both frames go through the same conversion, so a plain shift of the view
// cancels out.
double VQUKeyboardStateMonitor::keyboardVerticalOffsetFromNotification(const Notification& notification) const {
    const Rect begin = toViewCoordinates(keyboardRectFromValue(info(notification, UIKeyboardFrameBeginUserInfoKey)));
    const Rect end = toViewCoordinates(keyboardRectFromValue(info(notification, UIKeyboardFrameEndUserInfoKey)));
    return begin.y() - end.y();
}

void VQUKeyboardStateMonitor::notifyOffsetFromNotification(const Notification& notification) {
    // Must come before the delegate call: the delegate is handed the monitor and can read the
    // duration and curve of this very move.
    storeAnimation(notification);
    const double offset = keyboardVerticalOffsetFromNotification(notification);
    if (delegate_) delegate_->keyboardMonitorAdjustViewsVerticallyBy(*this, offset);
}

void VQUKeyboardStateMonitor::keyboardDidChangeFrame(const Notification& notification) {
    const Rect end = keyboardRectFromValue(info(notification, UIKeyboardFrameEndUserInfoKey));
    // An all-zero end frame counts as undocked. This runs before the visible flag is updated, so a
    // keyboard that was visible reports the undocking at once.
    if (end == Rect()) setKeyboardDocked(false);
    auto window = Window::keyWindow();
    const Rect inWindow = window ? window->convertRectFromView(end, nullptr) : end;
    // Without a key window there is nothing to intersect, and the keyboard counts as not visible.
    setKeyboardVisible(window && inWindow.intersects(window->frame()));
}

void VQUKeyboardStateMonitor::setKeyboardDocked(bool docked) {
    const bool changed = docked != keyboardDocked_;
    keyboardDocked_ = docked;
    if (changed && keyboardVisible_) notifyStateChange();
}

void VQUKeyboardStateMonitor::setKeyboardVisible(bool visible) {
    const bool changed = visible != keyboardVisible_;
    keyboardVisible_ = visible;
    if (changed) notifyStateChange();
}

void VQUKeyboardStateMonitor::notifyStateChange() {
    if (delegate_) delegate_->keyboardMonitorKeyboardStateDidChange(*this);
}
