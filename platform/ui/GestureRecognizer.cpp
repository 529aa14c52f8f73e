/*
 * Turns touches and counted taps into recognizer states and runs the action as those states
 * change. Tap recognizers are fed through recognizeTaps; swipes, pans and long presses follow one
 * touch from touchBegan through touchMoved to touchEnded or touchCancelled. During a touch,
 * tracking_ says one is being followed, owns_ that this recognizer has claimed it, and failed_
 * that it can no longer recognize anything. States pass through setState, which asks the delegate
 * before a gesture starts, and then changeState, which runs the action; resets to Possible run
 * none. The public entry points that change state check that they run on the valid sequence.
 */
#include "platform/ui/GestureRecognizer.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/View.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

double uptime() { return Clock::current()->uptime(); }

// How far the travel goes in the direction, and how far across it.
double alongDirection(Point travel, unsigned direction) {
    // Screen y grows downward, so upward travel is negative y. The default case is the downward
    // swipe.
    switch (direction) {
    case SwipeDirectionRight: return travel.x;
    case SwipeDirectionLeft: return -travel.x;
    case SwipeDirectionUp: return -travel.y;
    default: return travel.y;
    }
}
double acrossDirection(Point travel, unsigned direction) {
    return direction == SwipeDirectionRight || direction == SwipeDirectionLeft ? std::abs(travel.y) : std::abs(travel.x);
}

} // namespace

// Cancels scheduled work that would have nothing left to act on.
GestureRecognizer::~GestureRecognizer() {
    if (pressTimer_) pressTimer_->cancel();
    if (pendingTap_) pendingTap_->cancel();
}

void GestureRecognizer::setEnabled(bool enabled) {
    sequence_.checkCalledOnValidSequence();
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (enabled) return;
    // The touch being fed stays this recognizer's, but recognizes nothing more.
    if (tracking_) failed_ = true;
    if (pressTimer_) pressTimer_->cancel();
    // Goes straight to changeState, since setState ignores everything once enabled_ is false and
    // the action would never hear of the cancellation.
    if (isInProgress()) changeState(GestureState::Cancelled);
}

void GestureRecognizer::setState(GestureState state) {
    sequence_.checkCalledOnValidSequence();
    if (!enabled_) return;
    // The delegate is asked only as a gesture leaves Possible; later Changed or Ended states of a
    // running gesture pass without a question. A refusal becomes Failed, for which no action runs.
    const bool starting = state_ == GestureState::Possible && (state == GestureState::Began || state == GestureState::Ended);
    if (starting) {
        auto delegate = delegate_.lock();
        if (delegate && !delegate->gestureRecognizerShouldBegin(*this)) return changeState(GestureState::Failed);
    }
    changeState(state);
}

bool GestureRecognizer::recognizeTaps(Point location, unsigned taps, bool moreMayFollow) {
    sequence_.checkCalledOnValidSequence();
    // Multiples count as repeats: a double-tap recognizer accepts 2 and 4 taps but not 3.
    if (kind_ != GestureKind::Tap || !enabled_ || taps_ == 0 || taps == 0 || taps % taps_ != 0) return false;
    std::shared_ptr<GestureRecognizer> longer; // a recognizer of more taps these may still grow into
    for (const auto& weak : requiredToFail_) {
        auto other = weak.lock();
        if (!other || !other->isEnabled() || other->kind() != GestureKind::Tap || other->numberOfTapsRequired() == 0) continue;
        if (taps % other->numberOfTapsRequired() == 0) return false; // it takes them
        // For a single tap with a double-tap recognizer in this list, taps = 2 has already
        // returned false above, while taps = 1 gets here and may have to wait.
        if (other->numberOfTapsRequired() > taps_) longer = other;
    }
    if (!moreMayFollow) longer.reset();
    // A tap still waiting is settled now: these taps did not follow it.
    settleWaitingTap();
    // Without a shared owner the timer would have nothing to hold weakly, so the tap is recognized
    // at once instead of waiting.
    auto self = weak_from_this().lock();
    if (longer && self) {
        waitingAt_ = location;
        waitedFor_ = longer;
        // Remembers the longer recognizer's count, so that settleWaitingTap can tell whether it
        // recognized anything in between.
        waitedRecognitions_ = longer->recognitions_;
        pendingTap_ = RunLoop::main().schedule(kMultipleTapInterval, [weak = std::weak_ptr<GestureRecognizer>(self)] {
            if (auto me = weak.lock()) me->settleWaitingTap();
        });
        // The taps are accepted here although the action has not run; it runs later, or not at all
        // if the longer taps win.
        return true;
    }
    location_ = location;
    setState(GestureState::Ended);
    // Read before the reset to Possible, because a refusal by the delegate shows only as a state
    // other than Ended.
    const bool recognized = state_ == GestureState::Ended;
    state_ = GestureState::Possible;
    return recognized;
}

// Reached from the timer or from the next recognizeTaps, whichever comes first. The waiting fields
// are cleared before the action runs, so a call made from inside the action finds nothing left to
// settle.
void GestureRecognizer::settleWaitingTap() {
    if (!pendingTap_) return;
    pendingTap_->cancel();
    pendingTap_.reset();
    // The longer taps took it if they were recognized meanwhile.
    auto other = waitedFor_.lock();
    waitedFor_.reset();
    // If the count was 3 when the wait began and is 4 now, the longer taps won and this tap is
    // dropped. A longer recognizer that no longer exists does not hold the tap back.
    if (other && other->recognitions_ != waitedRecognitions_) return;
    location_ = waitingAt_;
    setState(GestureState::Ended);
    state_ = GestureState::Possible;
}

void GestureRecognizer::touchBegan(Point locationInWindow, std::function<void(GestureRecognizer&)> claimed) {
    sequence_.checkCalledOnValidSequence();
    // A touch still being followed is dropped without a Cancelled action.
    stopTracking();
    if (!enabled_ || kind_ == GestureKind::Tap) return;
    tracking_ = true;
    touchStart_ = touchLast_ = locationInWindow;
    touchStartTime_ = touchLastTime_ = uptime();
    translation_ = velocity_ = {};
    claimed_ = std::move(claimed);
    placeTouch(locationInWindow);
    // An edge pan is accepted only for the left edge and only when the touch starts within
    // kEdgeMargin of the window's left side; otherwise it fails before any movement.
    if (kind_ == GestureKind::Pan && edges_ != RectEdgeNone)
        failed_ = !(edges_ & RectEdgeLeft) || locationInWindow.x > kEdgeMargin;
    if (kind_ != GestureKind::LongPress) return;
    std::weak_ptr<GestureRecognizer> weak = weak_from_this();
    if (weak.expired()) return; // not shared: nothing could be told when the time comes
    pressTimer_ = RunLoop::main().schedule(std::max(0.0, minimumPressDuration_), [weak] {
        if (auto self = weak.lock()) self->pressHeld();
    });
}

// Runs when the press has lasted long enough. A long press begins between touch events, so the
// claimed callback tells the touch's sender that this recognizer now owns it.
void GestureRecognizer::pressHeld() {
    pressTimer_.reset();
    if (!tracking_ || failed_ || owns_ || !enabled_) return;
    setState(GestureState::Began);
    // Refused, it fails; begun, the touch is its own even if its action switched it off.
    if (state_ == GestureState::Failed) {
        failed_ = true;
        return;
    }
    owns_ = true;
    // A copy: the window's answer may stop this touch.
    if (auto claimed = claimed_) claimed(*this);
}

void GestureRecognizer::touchMoved(Point locationInWindow) {
    sequence_.checkCalledOnValidSequence();
    if (!tracking_ || failed_ || (locationInWindow.x == touchLast_.x && locationInWindow.y == touchLast_.y)) return;
    const double now = uptime();
    const double elapsed = now - touchLastTime_;
    // Velocity comes from the last step alone: 10 points in 0.02 gives 500. Two moves at the same
    // instant keep the earlier value, which avoids dividing by zero.
    if (elapsed > 0) velocity_ = {(locationInWindow.x - touchLast_.x) / elapsed, (locationInWindow.y - touchLast_.y) / elapsed};
    touchLast_ = locationInWindow;
    touchLastTime_ = now;
    switch (kind_) {
    case GestureKind::Swipe: return swipeMoved(locationInWindow);
    case GestureKind::Pan: return panMoved(locationInWindow);
    case GestureKind::LongPress:
        if (owns_) {
            placeTouch(locationInWindow);
            setState(GestureState::Changed);
        } else if (std::hypot(locationInWindow.x - touchStart_.x, locationInWindow.y - touchStart_.y) > allowableMovement_) {
            failed_ = true;
            if (pressTimer_) pressTimer_->cancel();
        }
        return;
    case GestureKind::Tap: return;
    }
}

void GestureRecognizer::swipeMoved(Point locationInWindow) {
    if (owns_) return;
    if (touchLastTime_ - touchStartTime_ > kSwipeMaximumDuration) {
        failed_ = true;
        return;
    }
    const Point travel{locationInWindow.x - touchStart_.x, locationInWindow.y - touchStart_.y};
    for (unsigned way : {SwipeDirectionRight, SwipeDirectionLeft, SwipeDirectionUp, SwipeDirectionDown}) {
        if (!(direction_ & way)) continue;
        const double along = alongDirection(travel, way);
        // The swipe must be long enough and no more sideways than forward. Travel of (30, 40)
        // cannot be a right swipe but can be a down swipe; on an exact diagonal the earlier
        // direction in the list wins.
        if (along < kSwipeMinimumDistance || acrossDirection(travel, way) > along) continue;
        // Told where the swipe started, as the gesture is read from its start.
        placeTouch(touchStart_);
        setState(GestureState::Ended);
        const bool recognized = state_ == GestureState::Ended;
        // A swipe has no running phase, so it returns to Possible at once. From then on owns_ or
        // failed_ keeps further moves of this touch from recognizing it again.
        if (state_ != GestureState::Possible) changeState(GestureState::Possible);
        owns_ = recognized;
        failed_ = !recognized;
        return;
    }
}

void GestureRecognizer::panMoved(Point locationInWindow) {
    const Point travel{locationInWindow.x - touchStart_.x, locationInWindow.y - touchStart_.y};
    if (!owns_) {
        if (std::hypot(travel.x, travel.y) <= kMovementSlop) return;
        // An edge pan must head right, more across than down or up; travel of (12, 12) fails it
        // for the rest of the touch.
        if (edges_ != RectEdgeNone && !(travel.x > kMovementSlop && travel.x > std::abs(travel.y))) {
            failed_ = true;
            return;
        }
    }
    // Location and translation are set before the state changes, because the action reads them.
    // Translation counts from the touch's start, so the first report already includes the slop.
    placeTouch(locationInWindow);
    translation_ = travel;
    if (owns_) return setState(GestureState::Changed);
    setState(GestureState::Began);
    if (state_ == GestureState::Failed)
        failed_ = true;
    else
        owns_ = true;
}

void GestureRecognizer::touchEnded(Point locationInWindow) {
    sequence_.checkCalledOnValidSequence();
    if (!tracking_) return;
    if (owns_ && isInProgress()) {
        // A pan lifted at a new position first goes through a normal move, which updates the
        // velocity and reports Changed before Ended.
        if (kind_ == GestureKind::Pan && (locationInWindow.x != touchLast_.x || locationInWindow.y != touchLast_.y))
            touchMoved(locationInWindow);
        placeTouch(locationInWindow);
        if (kind_ == GestureKind::Pan) translation_ = {locationInWindow.x - touchStart_.x, locationInWindow.y - touchStart_.y};
        setState(GestureState::Ended);
    }
    stopTracking();
}

void GestureRecognizer::touchCancelled() {
    sequence_.checkCalledOnValidSequence();
    if (!tracking_) return;
    // A touch that never became a gesture is dropped without running the action.
    if (owns_ && isInProgress()) setState(GestureState::Cancelled);
    stopTracking();
}

void GestureRecognizer::stopTracking() {
    if (pressTimer_) pressTimer_->cancel();
    pressTimer_.reset();
    claimed_ = nullptr;
    const bool wasTracking = tracking_;
    tracking_ = owns_ = failed_ = false;
    // Assigned directly, so the action is not run. A tap still waiting is left alone, since it
    // does not belong to this touch.
    if (wasTracking && state_ != GestureState::Possible) state_ = GestureState::Possible;
}

void GestureRecognizer::placeTouch(Point locationInWindow) {
    const auto view = view_.lock();
    // Without a view the location stays in window coordinates.
    location_ = view ? view->convertPointFromView(locationInWindow, nullptr) : locationInWindow;
}

void GestureRecognizer::changeState(GestureState state) {
    state_ = state;
    // Counted before the check for an action, so a waiting tap yields to longer taps even when
    // their recognizer has none.
    if (state == GestureState::Ended) ++recognitions_;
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
    // A disabled recognizer takes no touches. Without a delegate it takes them all, whereas the
    // two questions about other recognizers default to no.
    if (!enabled_) return false;
    auto delegate = delegate_.lock();
    return !delegate || delegate->gestureRecognizerShouldReceiveTouch(*this, location);
}

} // namespace platform
