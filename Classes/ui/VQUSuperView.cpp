/*
 * Keeps a dimming overlay turned to the interface orientation and fitted to the screen area that
 * the status bar leaves free. Orientation and bar frame come from one process-wide StatusBar,
 * which setStatusBar replaces as a whole. Both the notifications and show() lead to
 * updateViewOrientation, which sets transform and frame only when the orientation differs from the
 * last one seen.
 */
#include "Classes/ui/VQUSuperView.h"

#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include <cmath>

using namespace platform;

namespace {

VQUSuperView::StatusBar& statusBar() {
    static VQUSuperView::StatusBar value;
    return value;
}

Rect statusBarFrame() {
    if (statusBar().frame) return statusBar().frame();
    return {0, 0, Screen::bounds().width(), Screen::statusBarHeight()};
}

} // namespace

long VQUSuperView::statusBarOrientation() { return statusBar().orientation ? statusBar().orientation() : 1; }

void VQUSuperView::setStatusBar(StatusBar value) { statusBar() = std::move(value); }

std::shared_ptr<VQUSuperView> VQUSuperView::blockingSuperview() { return std::make_shared<VQUSuperView>(); }

VQUSuperView::VQUSuperView() : View(Screen::bounds()) {
    setBackgroundColor(Color::colorWithWhite(0, 0.4));
    NotificationCenter& center = NotificationCenter::defaultCenter();
    for (const char* name : {kStatusBarOrientationDidChange, kStatusBarFrameDidChange})
        observers_.emplace_back(center,
                                center.addObserver(name, nullptr, [this](const Notification&) { updateViewOrientation(); }));
}

void VQUSuperView::show() {
    auto window = Window::keyWindow();
    if (showing_) {
        if (window) window->bringSubviewToFront(shared_from_this());
        return;
    }
    updateViewOrientation();
    if (window) window->addSubview(shared_from_this());
    showing_ = true;
}

void VQUSuperView::hide() {
    if (!showing_) return;
    removeFromSuperview();
    showing_ = false;
}

void VQUSuperView::updateViewOrientation() {
    const long orientation = statusBarOrientation();
    if (orientation != orientation_) {
        double angle = 0;
        bool known = true;
        switch (orientation) {
        case 1: angle = 0; break;
        case 2: angle = M_PI; break;
        case 3: angle = M_PI / 2; break;
        case 4: angle = -M_PI / 2; break;
        default: known = false; break;
        }
        if (known) {
            // The transform goes first because the frame is the box around the turned view:
            // rotating after setFrame would swing the view off the computed area. orientation_
            // starts at -1, so the first call with a known orientation gets here even in portrait.
            setTransform(AffineTransform::rotation(angle));
            setFrame(frameForInterfaceOrientation(orientation));
        }
    }
    orientation_ = orientation;
}

Rect VQUSuperView::frameForInterfaceOrientation(long orientation) {
    const Rect screen = Screen::bounds();
    const double W = screen.width(), H = screen.height();
    const Rect bar = statusBarFrame();
    // In 3 and 4 the bar is taken to run along a side of the screen, so its thickness is its
    // width.
    const double s = (orientation == 1 || orientation == 2) ? bar.height() : bar.width();
    switch (orientation) {
    case 1: return {0, s, W, H - s};
    case 2: return {0, 0, W, H - s};
    case 3: return {0, 0, W - s, H};
    case 4: return {s, 0, W - s, H};
    default: return {0, 0, W, H};
    }
}

// Cuts the same edge as frameForInterfaceOrientation: a 320 by 480 rect at the origin with h 20
// gets y 20 and height 460 in orientation 1, x 20 and width 300 in orientation 4.
Rect VQUSuperView::rectInWindowBounds(Rect rect, long orientation, double h) {
    if (orientation == 4) rect.origin.x += h;
    if (orientation == 1) rect.origin.y += h;
    if (orientation == 3 || orientation == 4) rect.size.width -= h;
    if (orientation == 1 || orientation == 2) rect.size.height -= h;
    return rect;
}
