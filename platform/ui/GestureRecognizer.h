#pragma once

#include "platform/foundation/SequenceChecker.h"
#include "platform/ui/Geometry.h"

#include <functional>
#include <memory>
#include <vector>

namespace platform {

class GestureRecognizer;
class Timer;
class View;

enum class GestureKind { Tap, LongPress, Pan, Swipe };

enum class GestureState { Possible, Began, Changed, Ended, Cancelled, Failed };

// The direction a swipe recognizer waits for, and the screen edges a screen-edge pan starts at.
enum SwipeDirection : unsigned { SwipeDirectionRight = 1, SwipeDirectionLeft = 2, SwipeDirectionUp = 4, SwipeDirectionDown = 8 };
enum RectEdge : unsigned { RectEdgeNone = 0, RectEdgeTop = 1, RectEdgeLeft = 2, RectEdgeBottom = 4, RectEdgeRight = 8 };

// Settles whether a recognizer may begin and which of two recognizers that want the same
// touches may run; every answer is optional: begin defaults to yes, the others to no.
class GestureRecognizerDelegate {
public:
    virtual ~GestureRecognizerDelegate() = default;
    // Asked before the recognizer leaves Possible for Began or Ended; no makes it fail.
    virtual bool gestureRecognizerShouldBegin(GestureRecognizer&) { return true; }
    // Whether `recognizer` may recognize while `other` does too.
    virtual bool gestureRecognizerShouldRecognizeSimultaneouslyWith(GestureRecognizer&, GestureRecognizer&) { return false; }
    // Whether `recognizer` waits until `other` fails before it may begin.
    virtual bool gestureRecognizerShouldRequireFailureOf(GestureRecognizer&, GestureRecognizer&) { return false; }
    // Whether a touch at `location` (in the recognizer's view) goes to the recognizer at all.
    virtual bool gestureRecognizerShouldReceiveTouch(GestureRecognizer&, Point) { return true; }
};

// A gesture on a view, of one kind. The window feeds it each touch that starts on its view or
// below (touchBegan ... touchEnded) and it decides from them by its kind; code that drives a
// gesture itself (the scroll view's drag, a test) may set the state directly. The action hears
// every change of a recognized gesture. Switching it off cancels a gesture in progress. Main
// thread only.
class GestureRecognizer : public std::enable_shared_from_this<GestureRecognizer> {
public:
    using Action = std::function<void(GestureRecognizer&)>;

    // How far a touch may wander before it is a movement rather than a press.
    static constexpr double kMovementSlop = 10;
    // An edge pan only from a touch that starts this close to its edge.
    static constexpr double kEdgeMargin = 20;
    // A swipe: this far its way, within this long of the touch's start.
    static constexpr double kSwipeMinimumDistance = 50;
    static constexpr double kSwipeMaximumDuration = 1;
    // Taps follow each other into one count when each starts this soon after the last ended,
    // this close to it.
    static constexpr double kMultipleTapInterval = 0.35;
    static constexpr double kMultipleTapDistance = 30;

    explicit GestureRecognizer(GestureKind kind, std::weak_ptr<View> view = {}) : kind_(kind), view_(std::move(view)) {}
    ~GestureRecognizer();
    GestureRecognizer(const GestureRecognizer&) = delete;
    GestureRecognizer& operator=(const GestureRecognizer&) = delete;

    GestureKind kind() const { return kind_; }
    std::shared_ptr<View> view() const { return view_.lock(); }
    void setView(std::weak_ptr<View> view) { view_ = std::move(view); }
    void setAction(Action action) { action_ = std::move(action); }
    void setDelegate(std::weak_ptr<GestureRecognizerDelegate> delegate) { delegate_ = std::move(delegate); }

    bool isEnabled() const { return enabled_; }
    // Off while began or changed: the gesture ends as cancelled.
    void setEnabled(bool enabled);
    GestureState state() const { return state_; }
    // Ignored while off. Leaving Possible for Began or Ended asks the delegate first.
    void setState(GestureState state);
    // Where the touch is, in the view's coordinates; whoever drives the touches sets it first.
    Point locationInView() const { return location_; }
    void setLocation(Point location) { location_ = location; }
    bool isInProgress() const { return state_ == GestureState::Began || state_ == GestureState::Changed; }
    // A pan's movement since it began and its speed in points per second, in the view's
    // coordinates; whoever drives the touches sets them before each state change.
    Point translationInView() const { return translation_; }
    void setTranslation(Point translation) { translation_ = translation; }
    Point velocityInView() const { return velocity_; }
    void setVelocity(Point velocity) { velocity_ = velocity; }
    // A swipe's direction (right by default) and a screen-edge pan's edges (none: a plain pan).
    unsigned direction() const { return direction_; }
    void setDirection(unsigned direction) { direction_ = direction; }
    unsigned edges() const { return edges_; }
    void setEdges(unsigned edges) { edges_ = edges; }
    // The user taps `taps` times in a row at the location: a tap recognizer recognizes when the
    // taps make whole runs of the count it requires (a single tap each tap, a double tap every
    // second one), unless a recognizer it requires to fail recognizes them too. While more taps
    // may follow (the window's taps), one that waits for a recognizer of more taps recognizes
    // kMultipleTapInterval later on the main loop's clock, unless that one recognized meanwhile.
    // Answers whether it took the taps; it is ready for the next taps afterwards.
    bool recognizeTaps(Point location, unsigned taps, bool moreMayFollow = false);
    unsigned numberOfTouchesRequired() const { return touches_; }
    void setNumberOfTouchesRequired(unsigned touches) { touches_ = touches; }
    // A tap's count (one by default).
    unsigned numberOfTapsRequired() const { return taps_; }
    void setNumberOfTapsRequired(unsigned taps) { taps_ = taps; }
    // Waits for `other` to fail before it recognizes: a single tap that a double tap may still take.
    void requireGestureRecognizerToFail(std::weak_ptr<GestureRecognizer> other) { requiredToFail_.push_back(std::move(other)); }
    const std::vector<std::weak_ptr<GestureRecognizer>>& requiredToFail() const { return requiredToFail_; }
    // A long press: how long the touch is held (seconds) and how far it may wander meanwhile.
    double minimumPressDuration() const { return minimumPressDuration_; }
    void setMinimumPressDuration(double seconds) { minimumPressDuration_ = seconds; }
    double allowableMovement() const { return allowableMovement_; }
    void setAllowableMovement(double points) { allowableMovement_ = points; }

    // A touch fed by the window, in the window's coordinates at the current clock's uptime. A pan
    // begins once the touch has wandered past kMovementSlop (an edge pan only from within
    // kEdgeMargin of its left edge, rightwards), changes with each move and ends with the touch;
    // a swipe recognizes, at the touch's start, once the touch has gone kSwipeMinimumDistance its
    // way (more along it than across) within kSwipeMaximumDuration; a long press begins once the
    // touch has been held its minimum duration on the main loop's clock without wandering past
    // its allowable movement, changes and ends with the touch. `claimed` hears a long press
    // begin from its timer. Taps are not fed: they reach recognizeTaps when a tap ends.
    void touchBegan(Point locationInWindow, std::function<void(GestureRecognizer&)> claimed = {});
    void touchMoved(Point locationInWindow);
    void touchEnded(Point locationInWindow);
    void touchCancelled();
    // Whether the touch fed is its own now: a pan or long press began, a swipe recognized.
    bool ownsTouch() const { return tracking_ && owns_; }

    // The touch's location in `view`'s coordinates (nullptr: the window's).
    Point locationInView(const View* view) const;
    // Whether a touch at `location` (in the recognizer's view) reaches it: on, and the delegate agrees.
    bool receivesTouchAt(Point location);

    // The delegate's answers (no without one).
    bool shouldRecognizeSimultaneouslyWith(GestureRecognizer& other);
    bool shouldRequireFailureOf(GestureRecognizer& other);

private:
    void changeState(GestureState state);
    void placeTouch(Point locationInWindow);
    void pressHeld();
    void swipeMoved(Point locationInWindow);
    void panMoved(Point locationInWindow);
    void stopTracking();
    void settleWaitingTap();

    GestureKind kind_;
    std::weak_ptr<View> view_;
    std::weak_ptr<GestureRecognizerDelegate> delegate_;
    Action action_;
    bool enabled_ = true;
    Point location_;
    Point translation_;
    Point velocity_;
    unsigned direction_ = SwipeDirectionRight;
    unsigned edges_ = RectEdgeNone;
    unsigned touches_ = 1;
    unsigned taps_ = 1;
    std::vector<std::weak_ptr<GestureRecognizer>> requiredToFail_;
    double minimumPressDuration_ = 0.5;
    double allowableMovement_ = 10;
    // The touch being fed: where and when it started and last moved, whether it is this
    // recognizer's own or can no longer be.
    bool tracking_ = false;
    bool owns_ = false;
    bool failed_ = false;
    Point touchStart_;
    Point touchLast_;
    double touchStartTime_ = 0;
    double touchLastTime_ = 0;
    std::shared_ptr<Timer> pressTimer_;
    std::function<void(GestureRecognizer&)> claimed_;
    // How many times it recognized, so a tap that waits for it can tell.
    unsigned recognitions_ = 0;
    // A tap waiting for a recognizer of more taps: where it was, and how many times that one had
    // recognized when it began to wait.
    std::shared_ptr<Timer> pendingTap_;
    Point waitingAt_;
    std::weak_ptr<GestureRecognizer> waitedFor_;
    unsigned waitedRecognitions_ = 0;
    GestureState state_ = GestureState::Possible;
    SequenceChecker sequence_;
};

} // namespace platform
