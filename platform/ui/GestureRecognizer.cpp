#include "platform/ui/GestureRecognizer.h"

#include "platform/ui/View.h"

namespace platform {

void GestureRecognizer::setEnabled(bool enabled) {
    sequence_.checkCalledOnValidSequence();
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (!enabled && isInProgress()) changeState(GestureState::Cancelled);
}

void GestureRecognizer::setState(GestureState state) {
    sequence_.checkCalledOnValidSequence();
    if (!enabled_) return;
    const bool starting = state_ == GestureState::Possible && (state == GestureState::Began || state == GestureState::Ended);
    if (starting) {
        auto delegate = delegate_.lock();
        if (delegate && !delegate->gestureRecognizerShouldBegin(*this)) return changeState(GestureState::Failed);
    }
    changeState(state);
}

bool GestureRecognizer::recognizeTaps(Point location, unsigned taps) {
    if (kind_ != GestureKind::Tap || !enabled_ || taps != taps_) return false;
    for (const auto& weak : requiredToFail_)
        if (auto other = weak.lock(); other && other->isEnabled() && other->numberOfTapsRequired() == taps) return false;
    location_ = location;
    setState(GestureState::Ended);
    const bool recognized = state_ == GestureState::Ended;
    state_ = GestureState::Possible;
    return recognized;
}

void GestureRecognizer::changeState(GestureState state) {
    state_ = state;
    if (state == GestureState::Possible || state == GestureState::Failed || !action_) return;
    // A copy: the action may replace itself.
    Action action = action_;
    action(*this);
}

bool GestureRecognizer::shouldRecognizeSimultaneouslyWith(GestureRecognizer& other) {
    auto delegate = delegate_.lock();
    return delegate && delegate->gestureRecognizerShouldRecognizeSimultaneouslyWith(*this, other);
}

bool GestureRecognizer::shouldRequireFailureOf(GestureRecognizer& other) {
    auto delegate = delegate_.lock();
    return delegate && delegate->gestureRecognizerShouldRequireFailureOf(*this, other);
}

Point GestureRecognizer::locationInView(const View* view) const {
    auto own = view_.lock();
    return own ? own->convertPointToView(location_, view) : location_;
}

bool GestureRecognizer::receivesTouchAt(Point location) {
    if (!enabled_) return false;
    auto delegate = delegate_.lock();
    return !delegate || delegate->gestureRecognizerShouldReceiveTouch(*this, location);
}

} // namespace platform
