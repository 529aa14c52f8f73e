/*
 * Holds the status bar's frame, style, orientation and visibility in one process-wide state behind
 * static methods. Setters check the calling sequence before they write; a frame change is also
 * announced by notifications, while style and visibility request a screen refresh.
 */
#include "platform/ui/StatusBar.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/ResetRegistry.h"
#include "platform/foundation/SequenceChecker.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenRefresh.h"

#include <optional>

namespace platform {

namespace {
struct State {
    std::optional<Rect> frame; // none: the default across the screen
    int style = StatusBar::kStyleDefault;
    StatusBar::Orientation orientation = StatusBar::Portrait;
    bool hidden = false;
    SequenceChecker sequence;
};
// Built on first use, so a call during static initialization finds it ready.
State& state() {
    static State s;
    return s;
}
} // namespace

Rect StatusBar::frame() {
    const State& s = state();
    // While no frame is stored the width is read from the screen at each call, so it follows a
    // change of screen size.
    return s.frame ? *s.frame : Rect{0, 0, Screen::bounds().width(), kDefaultHeight};
}

void StatusBar::setFrame(const Rect& frame) {
    State& s = state();
    s.sequence.checkCalledOnValidSequence();
    const Rect old = StatusBar::frame();
    // Setting the frame that is already the default stores nothing, and the bar goes on following
    // the screen.
    if (old == frame) return;
    auto& center = NotificationCenter::defaultCenter();
    // Posted before the assignment: observers calling frame() here still get the old rectangle,
    // and those of the second notification get the new one.
    center.post(kWillChangeFrameNotification, nullptr, {{kFrameUserInfoKey, keyboardRectValue(frame)}});
    s.frame = frame;
    center.post(kDidChangeFrameNotification, nullptr, {{kFrameUserInfoKey, keyboardRectValue(old)}});
}

int StatusBar::style() { return state().style; }

void StatusBar::setStyle(int style) {
    State& s = state();
    s.sequence.checkCalledOnValidSequence();
    s.style = style;
    ScreenRefresh::request();
}

StatusBar::Orientation StatusBar::orientation() { return state().orientation; }

void StatusBar::setOrientation(Orientation orientation) {
    state().sequence.checkCalledOnValidSequence();
    state().orientation = orientation;
}

bool StatusBar::isHidden() { return state().hidden; }

void StatusBar::setHidden(bool hidden) {
    state().sequence.checkCalledOnValidSequence();
    state().hidden = hidden;
    ScreenRefresh::request();
}

void StatusBar::resetForTesting() {
    state().frame.reset();
    state().style = kStyleDefault;
    state().orientation = Portrait;
    state().hidden = false;
    state().sequence.detach();
}

} // namespace platform

namespace {
// Runs during static initialization and hands the registry the function that restores the
// defaults.
[[maybe_unused]] const bool kStatusBarResetRegistered = platform::ResetRegistry::add(&platform::StatusBar::resetForTesting);
} // namespace
