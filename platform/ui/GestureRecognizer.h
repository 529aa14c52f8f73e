#pragma once

#include "platform/foundation/SequenceChecker.h"
#include "platform/ui/Geometry.h"

#include <functional>
#include <memory>
#include <vector>

namespace platform {

class GestureRecognizer;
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

// A gesture on a view, of one kind. There is no touch tracking: whoever drives the touches (the
// scroll view's drag, the window's left-edge pan, a test) moves the state; the action hears every change of a recognized
// gesture. Switching it off cancels a gesture in progress. Main thread only.
class GestureRecognizer {
public:
    using Action = std::function<void(GestureRecognizer&)>;

    explicit GestureRecognizer(GestureKind kind, std::weak_ptr<View> view = {}) : kind_(kind), view_(std::move(view)) {}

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
    // The user taps `taps` times at the location (tests and the driver): a tap recognizer
    // recognizes the taps it requires, unless a recognizer it requires to fail recognizes
    // them too. Answers whether it recognized; it is ready for the next taps afterwards.
    bool recognizeTaps(Point location, unsigned taps);
    unsigned numberOfTouchesRequired() const { return touches_; }
    void setNumberOfTouchesRequired(unsigned touches) { touches_ = touches; }
    // A tap's count (one by default).
    unsigned numberOfTapsRequired() const { return taps_; }
    void setNumberOfTapsRequired(unsigned taps) { taps_ = taps; }
    // Waits for `other` to fail before it recognizes: a single tap that a double tap may still take.
    void requireGestureRecognizerToFail(std::weak_ptr<GestureRecognizer> other) { requiredToFail_.push_back(std::move(other)); }
    const std::vector<std::weak_ptr<GestureRecognizer>>& requiredToFail() const { return requiredToFail_; }
    // The touch's location in `view`'s coordinates (nullptr: the window's).
    Point locationInView(const View* view) const;
    // Whether a touch at `location` (in the recognizer's view) reaches it: on, and the delegate agrees.
    bool receivesTouchAt(Point location);

    // The delegate's answers (no without one).
    bool shouldRecognizeSimultaneouslyWith(GestureRecognizer& other);
    bool shouldRequireFailureOf(GestureRecognizer& other);

private:
    void changeState(GestureState state);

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
    GestureState state_ = GestureState::Possible;
    SequenceChecker sequence_;
};

} // namespace platform
