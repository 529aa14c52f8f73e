/*
 * Decides where touches, wheel turns and keys go: which window, then which view, gesture
 * recognizer or scroll view inside it. A finger coming down on the screen goes to the highest
 * window with a view there; that window is remembered in a slot shared by all windows, so the
 * moves and the lift follow it. Each window then keeps one touch at a time, begun by a touch down
 * and closed by a touch up or a cancel, and the touched view holds it until a recognizer or a
 * scroll view takes it away. The rest handles the key window, the root controller's view, going
 * back, and the first responder with its keyboard.
 */
#include "platform/ui/Window.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/ResetRegistry.h"
#include "platform/ui/BackKeyDismissal.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/KeyboardView.h"
#include "platform/ui/MapView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/ViewController.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform {

namespace {
// Weak, so being key does not keep a window alive; once its last owner lets go there is no key
// window.
std::weak_ptr<Window>& keyWindowSlot() {
    static std::weak_ptr<Window> key;
    return key;
}
// Plain pointers in order of creation: the constructor adds, the destructor removes, so no entry
// outlives its window.
std::vector<Window*>& liveWindowList() {
    static std::vector<Window*> windows;
    return windows;
}
// The window that took the last touch down, empty when none did. Moves and the lift go there even
// when the finger has left it.
std::weak_ptr<Window>& screenTouchWindow() {
    static std::weak_ptr<Window> window;
    return window;
}
// The clock's uptime until which the screen's touches are held.
double& touchesHeldUntil() {
    static double until = 0;
    return until;
}
Window::TouchHoldObserver& touchHoldObserver() {
    static Window::TouchHoldObserver observer;
    return observer;
}
bool& touchHoldTold() { // the observer heard the hold begin and not yet its end
    static bool told = false;
    return told;
}

// Tells the observer the hold's end once the clock has passed it; a hold made longer meanwhile
// waits on.
void tellHoldEndWhenPassed() {
    // The hold may have grown since this check was queued. A hold of 2 s made at uptime 10 is
    // checked at 12; if it was stretched to 14 meanwhile, 2 s are left and the check is queued
    // again for 14.
    const double left = touchesHeldUntil() - Clock::current()->uptime();
    if (left > 0) {
        DispatchQueue::main()->after(left, tellHoldEndWhenPassed);
        return;
    }
    // Several checks may be waiting, for instance after the observer was replaced. The first one
    // past the end clears the flag and the others stop here, so an end is told once for each
    // begin.
    if (!touchHoldTold()) return;
    // Cleared before the call, so that an observer starting a new hold from inside it is told of
    // that begin too.
    touchHoldTold() = false;
    if (auto observer = touchHoldObserver()) observer(false);
}
// Only the origin is taken off: for a window at (10, 20) the screen point (15, 50) becomes (5,
// 30).
Point inWindow(const Window& window, Point onScreen) {
    return {onScreen.x - window.frame().x(), onScreen.y - window.frame().y()};
}

// Whether the scroll view can move its content by delta from where it is.
bool canScroll(const ScrollView& scroll, Point delta) {
    if (!scroll.isScrollEnabled()) return false;
    const Point at = scroll.contentOffset(), min = scroll.minimumContentOffset(), max = scroll.maximumContentOffset();
    // A positive delta needs room towards the maximum, a negative one towards the minimum, and
    // room on one axis is enough. At y 100 with a maximum of 100, a delta of (0, 5) fails on the y
    // axis.
    return (delta.x > 0 && at.x < max.x) || (delta.x < 0 && at.x > min.x) || (delta.y > 0 && at.y < max.y) ||
           (delta.y < 0 && at.y > min.y);
}

// A finger's drag also takes a scroll view it pulls down past its top.
bool canDrag(const ScrollView& scroll, Point delta) { return canScroll(scroll, delta) || scroll.pullsDown(delta); }

// The innermost scroll view holding the view (itself included) that can move by delta; none
// inside a map or a picker, which take their own drags.
std::shared_ptr<ScrollView> scrollViewFor(ViewPtr view, Point delta, bool drag = false) {
    for (; view; view = view->superview()) {
        if (auto map = std::dynamic_pointer_cast<MapView>(view); map && map->isScrollEnabled()) return nullptr;
        if (std::dynamic_pointer_cast<PickerView>(view)) return nullptr;
        // A scroll view that cannot move this way is passed over, so at the end of an inner list
        // the outer one gets the movement.
        if (auto scroll = std::dynamic_pointer_cast<ScrollView>(view);
            scroll && (drag ? canDrag(*scroll, delta) : canScroll(*scroll, delta)))
            return scroll;
    }
    return nullptr;
}

// The map or picker the wheel over the view turns: the innermost, unless a scroll view nearer
// takes it.
template <class Taker>
std::shared_ptr<Taker> wheelTakerFor(ViewPtr view) {
    for (; view; view = view->superview()) {
        if (auto taker = std::dynamic_pointer_cast<Taker>(view)) return taker;
        // Any scroll view ends the search, even one that cannot move by the wheel's delta.
        if (std::dynamic_pointer_cast<ScrollView>(view)) return nullptr;
    }
    return nullptr;
}

// The deepest navigation controller on screen under the controller with more than its root.
std::shared_ptr<NavigationController> poppableNavigation(const ViewControllerPtr& controller) {
    // A controller whose view is not loaded or not in a window is left out together with all its
    // children.
    if (!controller || !controller->isViewLoaded() || !controller->view()->window()) return nullptr;
    // Children are searched from the last to the first, and a match below wins over this
    // controller itself.
    for (auto it = controller->childViewControllers().rbegin(); it != controller->childViewControllers().rend(); ++it)
        if (auto deeper = poppableNavigation(*it)) return deeper;
    auto navigation = std::dynamic_pointer_cast<NavigationController>(controller);
    // The root cannot be popped, so a stack of one does not count.
    return navigation && navigation->viewControllers().size() > 1 ? navigation : nullptr;
}

} // namespace

Window::Window(Rect frame) : View(frame) {
    // The base's setter is called directly, because the window's own would run a visibility
    // transition on an object still being built.
    View::setHidden(true);
    liveWindowList().push_back(this);
}

Window::~Window() {
    std::erase(liveWindowList(), this);
    ScreenRefresh::request();
}

std::vector<std::shared_ptr<Window>> Window::windows() {
    std::vector<std::shared_ptr<Window>> windows;
    // A window not held by a shared pointer, or already being destroyed, gives null here and is
    // left out.
    for (Window* window : liveWindowList())
        if (auto shared = std::static_pointer_cast<Window>(window->weak_from_this().lock())) windows.push_back(shared);
    return windows;
}

Window::Window() : Window(Screen::bounds()) {}

void Window::setRootViewController(std::shared_ptr<ViewController> controller) {
    if (controller == rootViewController_) return;
    std::shared_ptr<ViewController> old = std::move(rootViewController_);
    rootViewController_ = std::move(controller);
    // Asks only for a view that exists, so that an old controller never shown does not load its
    // view just to have it removed.
    ViewPtr oldView = old ? old->viewIfLoaded() : nullptr;
    // The old view may have been moved under another parent since; then it is no longer this
    // window's to remove.
    if (oldView && oldView->superview().get() != this) oldView = nullptr;
    ViewPtr newView = rootViewController_ ? rootViewController_->view() : nullptr;
    if (newView) {
        newView->setFrame(bounds());
        newView->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    }
    // These stay empty while the window is hidden: the views are still swapped, but none is
    // reported as leaving or entering.
    std::vector<View*> leaving, entering;
    if (!isHidden()) {
        if (oldView) leaving.push_back(oldView.get());
        if (newView) entering.push_back(newView.get());
    }
    ViewController::transition(leaving, entering, false, [&] {
        if (oldView) oldView->removeFromSuperview();
        // Index 0 puts the root view beneath the window's other subviews, so a keyboard that is up
        // stays on top.
        if (newView) insertSubview(newView, 0);
    });
}

void Window::layoutSubviews() {
    if (rootViewController_ && rootViewController_->isViewLoaded()) rootViewController_->view()->setFrame(bounds());
}

// The window becomes key first, so code run by the transition that shows it already finds it as
// the key window.
void Window::makeKeyAndVisible() {
    makeKeyWindow();
    setHidden(false);
}

void Window::makeKeyWindow() {
    // The window must be owned by a shared pointer by now, otherwise shared_from_this throws.
    keyWindowSlot() = std::static_pointer_cast<Window>(shared_from_this());
    ScreenRefresh::request();
}

bool Window::isKeyWindow() const { return keyWindowSlot().lock().get() == this; }

std::shared_ptr<Window> Window::keyWindow() { return keyWindowSlot().lock(); }

void Window::resetForTesting() {
    keyWindowSlot().reset();
    touchesHeldUntil() = 0;
    // This clears the told flag as well, so a check still waiting in the main queue ends without
    // telling anyone.
    setTouchHoldObserver({});
}

void Window::holdTouchesFor(double seconds) {
    // A hold can only be lengthened: with touches held until 14, a hold of 1 s made at 11 leaves
    // the end at 14.
    touchesHeldUntil() = std::max(touchesHeldUntil(), Clock::current()->uptime() + seconds);
    auto observer = touchHoldObserver();
    // Without an observer no check is queued, since the hold itself is just a comparison with the
    // clock. Once the begin has been told, the check already waiting follows a longer hold by
    // itself.
    if (!observer || touchHoldTold()) return;
    // Set before the call, so that an observer asking for another hold from inside it does not get
    // a second begin.
    touchHoldTold() = true;
    observer(true);
    DispatchQueue::main()->after(seconds, tellHoldEndWhenPassed);
}

void Window::setTouchHoldObserver(TouchHoldObserver observer) {
    touchHoldObserver() = std::move(observer);
    // An observer set during a hold has not heard its begin; the next call to holdTouchesFor tells
    // it.
    touchHoldTold() = false;
}

bool Window::areTouchesHeld() { return Clock::current()->uptime() < touchesHeldUntil(); }

// The root controller comes first and each later one is presented by the one before it, so the
// last is the topmost. Empty without a key window or a root controller.
std::vector<std::shared_ptr<ViewController>> Window::keyWindowPresentationChain() {
    std::vector<std::shared_ptr<ViewController>> chain;
    auto window = keyWindow();
    for (auto controller = window ? window->rootViewController() : nullptr; controller;
         controller = controller->presentedViewController())
        chain.push_back(controller);
    return chain;
}

void Window::setHidden(bool hidden) {
    // Showing a window already shown must not run the transition a second time.
    if (hidden == isHidden()) return;
    ViewController::transitionForVisibility(*this, !hidden, [&] { View::setHidden(hidden); });
}

namespace {

// How far up from the touched view the view that takes a drag of `along` is: a scroll view that
// can move that way and lets go of the view's touch, a map or a picker; none: -1.
int dragTakerDepth(ViewPtr view, Point along) {
    ViewPtr touched = view;
    // Depth 0 is the touched view itself. For a label in a cell in a scroll view that takes the
    // drag the answer is 2.
    for (int depth = 0; view; view = view->superview(), ++depth) {
        if (auto map = std::dynamic_pointer_cast<MapView>(view); map && map->isScrollEnabled()) return depth;
        if (std::dynamic_pointer_cast<PickerView>(view)) return depth;
        // The first scroll view able to follow the drag settles the matter: if it leaves the touch
        // with the view the answer is -1, and outer ones are not asked.
        if (auto scroll = std::dynamic_pointer_cast<ScrollView>(view); scroll && canDrag(*scroll, along))
            return scroll->dragCancelsContentTouch(*touched) ? depth : -1;
    }
    return -1;
}

// Whether a drag of the view, over a scroll view that takes drags away from it, is one of the
// scroll view's even where it cannot move that way (a list too short to scroll, or at its end).
bool dragLetsGoOfContent(ViewPtr view, Point along) {
    ViewPtr touched = view;
    for (; view; view = view->superview()) {
        if (auto map = std::dynamic_pointer_cast<MapView>(view); map && map->isScrollEnabled()) return false;
        if (std::dynamic_pointer_cast<PickerView>(view)) return false;
        // Unlike dragTakerDepth, this does not ask whether the scroll view can move. The innermost
        // one that takes touches from its content decides, unless the content keeps such a drag
        // for itself.
        if (auto scroll = std::dynamic_pointer_cast<ScrollView>(view); scroll && scroll->dragCancelsContentTouch(*touched))
            return !scroll->contentKeepsUnfollowedDrag(*touched, along);
    }
    return false;
}

} // namespace

void Window::feedRecognizers(ViewPtr hit, Point location) {
    touchRecognizers_.clear();
    touchOwner_.reset();
    // A slider's drag goes before the swipes and pans around it, as on the phone.
    if (std::dynamic_pointer_cast<Slider>(hit)) return;
    // Collected first and told afterwards, because a recognizer's answer may change the view tree
    // or the recognizer lists this loop walks.
    std::vector<std::pair<std::shared_ptr<GestureRecognizer>, int>> fed;
    int depth = 0;
    for (ViewPtr view = hit; view; view = view->superview(), ++depth)
        for (const auto& recognizer : view->gestureRecognizers())
            if (recognizer->kind() != GestureKind::Tap && recognizer->receivesTouchAt(view->convertPointFromView(location, this)))
                fed.emplace_back(recognizer, depth);
    // The recognizer may keep the callback, so it holds the window weakly and does nothing once
    // the window is gone.
    std::weak_ptr<Window> weak = std::static_pointer_cast<Window>(shared_from_this());
    for (auto& [recognizer, at] : fed) {
        // Listed before touchBegan, as a recognizer may take the touch during that very call and
        // cancelRecognizers must then find its entry to keep it.
        touchRecognizers_.push_back({recognizer, at});
        recognizer->touchBegan(location, [weak](GestureRecognizer& owner) {
            if (auto window = weak.lock()) window->recognizerTookTouch(owner, window->touchLast_);
        });
    }
}

// From here on touchMove speaks to the owner alone. The owner stays in the list, so touchUp still
// ends it; the other recognizers and the touched view are told that the touch is cancelled.
void Window::recognizerTookTouch(GestureRecognizer& owner, Point location) {
    touchOwner_ = owner.weak_from_this();
    cancelRecognizers(&owner);
    letGoOfTouchedView(location);
}

void Window::letGoOfTouchedView(Point location) {
    // The flag lets the view hear of the cancellation at most once per touch. While it is set, the
    // view gets no moves and no end either.
    if (std::exchange(touchLetGo_, true)) return;
    if (ViewPtr view = touchView_.lock()) view->touchesCancelled({Touch{location, touchTaps_}});
}

void Window::cancelRecognizers(const GestureRecognizer* keep) {
    // The list is taken out before anyone is told, since a recognizer's answer may come back here
    // and change it. With keep null every live recognizer is cancelled.
    auto fed = std::move(touchRecognizers_);
    touchRecognizers_.clear();
    for (const auto& entry : fed) {
        auto recognizer = entry.recognizer.lock();
        if (!recognizer) continue;
        if (recognizer.get() == keep)
            touchRecognizers_.push_back(entry);
        else
            recognizer->touchCancelled();
    }
}

ViewPtr Window::touchDown(Point location) {
    // Hit testing reads the frames, so pending layout has to be done first.
    layoutIfNeeded();
    cancelRecognizers();
    ViewPtr hit = hitTest(location);
    touchView_ = hit;
    touchStart_ = touchLast_ = location;
    touchScroll_.reset();
    touchLetGo_ = false;
    const double now = Clock::current()->uptime();
    // Close enough in time and place to the last tap, this touch continues the series: after a tap
    // with count 1 it carries 2, otherwise it starts again at 1.
    const bool follows =
        lastTapCount_ > 0 && now - lastTapTime_ <= GestureRecognizer::kMultipleTapInterval &&
        std::hypot(location.x - lastTapAt_.x, location.y - lastTapAt_.y) <= GestureRecognizer::kMultipleTapDistance;
    touchTaps_ = follows ? lastTapCount_ + 1 : 1;
    // Zero until touchUp delivers a tap again, so a drag or a cancelled touch in between breaks
    // the series.
    lastTapCount_ = 0;
    if (!hit) return hit;
    hit->touchesBegan({Touch{location, touchTaps_}});
    // The view's own answer to the touch may have replaced the view.
    if (touchView_.lock() == hit) feedRecognizers(hit, location);
    return hit;
}

void Window::touchMove(Point location) {
    if (auto owner = touchOwner_.lock()) {
        touchLast_ = location;
        return owner->touchMoved(location);
    }
    ViewPtr view = touchView_.lock();
    if (!view) return;
    // Last point minus new one, because the content offset grows as the finger moves up: from y
    // 300 to 290 the step is 10 and the content scrolls on by 10.
    const Point step{touchLast_.x - location.x, touchLast_.y - location.y};
    if (auto scroll = touchScroll_.lock()) {
        touchLast_ = location;
        scroll->userDragBy(step);
        return;
    }
    const Point travel{touchStart_.x - location.x, touchStart_.y - location.y};
    // Within the slop the finger still counts as resting: nothing scrolls and the view keeps its
    // touch, so a slightly shaky tap stays a tap.
    const bool wandered = std::hypot(travel.x, travel.y) > kTouchSlop;
    // The drag goes the way the finger went most; a strip across a page keeps a drag along it.
    const Point along = std::abs(travel.x) > std::abs(travel.y) ? Point{travel.x, 0} : Point{0, travel.y};
    // Recognizers above the view that takes the drag let it go; those nearer the touch may take it.
    const int taker = wandered ? dragTakerDepth(view, along) : -1;
    touchLast_ = location;
    // A copy, since a recognizer that takes the touch while being told of the move changes the
    // member list.
    const auto fed = touchRecognizers_;
    for (const auto& entry : fed) {
        auto recognizer = entry.recognizer.lock();
        if (!recognizer) continue;
        // With the taker at depth 2, a recognizer at depth 3 is cancelled, while those at 2, on
        // the taker itself, and below still see the move.
        if (taker >= 0 && entry.depth > taker) {
            recognizer->touchCancelled();
            continue;
        }
        recognizer->touchMoved(location);
        // The callback may have reported this already; doing it again changes nothing, as only the
        // owner is left in the list and the view is told once.
        if (recognizer->ownsTouch()) return recognizerTookTouch(*recognizer, location);
    }
    // The ones cancelled above must leave the list too, or touchUp would tell them of an end after
    // their cancellation.
    if (taker >= 0) std::erase_if(touchRecognizers_, [taker](const auto& entry) { return entry.depth > taker; });
    if (wandered) {
        auto scroll = scrollViewFor(view, along, true);
        if (scroll && scroll->dragCancelsContentTouch(*view)) {
            touchScroll_ = scroll;
            // Recognizers and view lose the touch before the content starts to move, so none of
            // them takes the coming drag for its own.
            cancelRecognizers();
            letGoOfTouchedView(location);
            scroll->beginUserDrag();
            // The whole travel since the touch down, not just the last step, so that the content
            // catches up with the distance covered inside the slop.
            scroll->userDragBy(travel);
            return;
        }
        // Nothing moves, yet the finger dragged: no tap. The recognizers keep watching, and a scroll
        // view may still take the drag when the finger turns its way.
        if (dragLetsGoOfContent(view, along)) letGoOfTouchedView(location);
    }
    if (!touchLetGo_) view->touchesMoved({Touch{location, touchTaps_}});
}

void Window::touchUp(Point location) {
    ViewPtr view = touchView_.lock();
    touchView_.reset();
    const auto scroll = std::exchange(touchScroll_, {}).lock();
    const bool dragged = scroll != nullptr;
    if (scroll) scroll->endUserDrag();
    const bool letGo = std::exchange(touchLetGo_, false);
    const bool taken = !touchOwner_.expired();
    // Taken out and cleared before the recognizers are told, so code they run finds no list of a
    // finished touch.
    const auto fed = std::move(touchRecognizers_);
    touchRecognizers_.clear();
    touchOwner_.reset();
    for (const auto& entry : fed)
        if (auto recognizer = entry.recognizer.lock()) recognizer->touchEnded(location);
    // The view hears of the end only if it held the touch throughout; a scroll, a recognizer or a
    // drag that let go of it rules out the tap.
    if (!view || dragged || taken || letGo) return;
    view->touchesEnded({Touch{location, touchTaps_}});
    // Only a touch the view received to its end counts towards a multiple tap, and the interval
    // runs from this lift to the next touch down.
    lastTapAt_ = location;
    lastTapTime_ = Clock::current()->uptime();
    lastTapCount_ = touchTaps_;
}

void Window::touchCancel() {
    cancelRecognizers();
    touchOwner_.reset();
    ViewPtr view = touchView_.lock();
    touchView_.reset();
    const bool letGo = std::exchange(touchLetGo_, false);
    const auto scroll = std::exchange(touchScroll_, {}).lock();
    const bool dragged = scroll != nullptr;
    if (scroll) scroll->endUserDrag();
    lastTapCount_ = 0;
    // A cancellation has no place, so the touch carries a default point. A view that was let go
    // earlier has heard of it already.
    if (view && !dragged && !letGo) view->touchesCancelled({Touch{{}, touchTaps_}});
}

std::vector<std::shared_ptr<Window>> Window::windowsByLevel() {
    std::vector<std::shared_ptr<Window>> shown;
    for (auto& window : windows())
        if (!window->isHidden()) shown.push_back(window);
    // Stable, so windows of one level stay in order of creation. Callers walk the result backwards
    // and meet the highest level first and, within it, the newest window.
    std::stable_sort(shown.begin(), shown.end(),
                     [](const auto& a, const auto& b) { return a->windowLevel() < b->windowLevel(); });
    return shown;
}

ViewPtr Window::touchDownOnScreen(Point location) {
    if (areTouchesHeld()) {
        // Emptied so that the rest of this finger's touch goes nowhere, even if the hold ends
        // before it lifts.
        screenTouchWindow().reset();
        return nullptr;
    }
    auto shown = windowsByLevel();
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        auto& window = *it;
        window->layoutIfNeeded();
        // A window with no view at the point lets the touch through to the one below it.
        if (!window->hitTest(inWindow(*window, location))) continue;
        screenTouchWindow() = window;
        return window->touchDown(inWindow(*window, location));
    }
    screenTouchWindow().reset();
    return nullptr;
}

// The hold is not asked here: it stops new touches, while one begun earlier runs on to its end.
void Window::touchMoveOnScreen(Point location) {
    if (auto window = screenTouchWindow().lock()) window->touchMove(inWindow(*window, location));
}

bool Window::scrollOnScreen(Point location, Point delta) {
    if (areTouchesHeld()) return false;
    auto shown = windowsByLevel();
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        auto& window = *it;
        window->layoutIfNeeded();
        ViewPtr hit = window->hitTest(inWindow(*window, location));
        if (!hit) continue;
        // Over a map the wheel zooms it, a notch as a step of a pinch; over a picker it turns the wheel.
        if (auto map = wheelTakerFor<MapView>(hit)) return map->zoomByWheel(delta.y / kWheelNotch);
        // The picker needs the point in its own coordinates, so it goes from screen to window to
        // picker. A delta of two notches arrives as 2.
        if (auto picker = wheelTakerFor<PickerView>(hit))
            return picker->turnByWheel(picker->convertPointFromView(inWindow(*window, location), window.get()),
                                       delta.y / kWheelNotch);
        // Searched without the drag flag, so the wheel does not pull a scroll view down past its
        // top. The first window hit has the last word, even when nothing in it moves.
        auto scroll = scrollViewFor(hit, delta);
        if (scroll) scroll->scrollBy(delta);
        return scroll != nullptr;
    }
    return false;
}

// Undoes one thing per call, the topmost first: an overlay, then the last presented controller,
// then a step of the navigation. False means there was nothing to close.
bool Window::goBack() {
    if (BackKeyDismissal::closeTopOverlay()) return true;
    auto chain = keyWindowPresentationChain();
    if (chain.size() > 1) {
        auto closed = chain.back();
        // The callback holds the controller, which keeps it alive until the dismissal has been
        // reported.
        closed->dismissViewControllerAnimated(true, [closed] { BackKeyDismissal::screenDismissed(closed); });
        return true;
    }
    auto navigation = chain.empty() ? nullptr : poppableNavigation(chain.front());
    return navigation && navigation->popViewControllerAnimated(true);
}

void Window::touchUpOnScreen(Point location) {
    auto window = screenTouchWindow().lock();
    // Emptied before the lift is passed on, so a touch begun by code that the tap runs is not
    // wiped out afterwards.
    screenTouchWindow().reset();
    if (window) window->touchUp(inWindow(*window, location));
}

bool Window::keyOnScreen(const KeyEvent& event) {
    auto shown = windowsByLevel();
    // Each shown window may take the key for itself, highest first; only then does it go to the
    // first responder of the key window.
    for (auto it = shown.rbegin(); it != shown.rend(); ++it)
        if ((*it)->takeScreenKey(event)) return true;
    auto key = keyWindow();
    return key && key->sendKeyEvent(event);
}

bool Window::escapeOnScreen() {
    auto shown = windowsByLevel();
    for (auto it = shown.rbegin(); it != shown.rend(); ++it)
        if ((*it)->takeScreenEscape()) return true;
    // An escape that no window takes works as the back key.
    return goBack();
}

ViewPtr Window::tapOnScreen(Point location) {
    ViewPtr hit = touchDownOnScreen(location);
    touchUpOnScreen(location);
    return hit;
}

// Takes a point in the window's own coordinates and asks neither the hold nor the windows above.
ViewPtr Window::tap(Point location) {
    ViewPtr hit = touchDown(location);
    touchUp(location);
    return hit;
}

bool Window::setFirstResponder(const std::shared_ptr<View>& view) {
    std::shared_ptr<View> previous = firstResponder_.lock();
    if (previous == view) return true;
    // A refusal leaves the former responder and the keyboard as they were. A null view passes this
    // test and means giving up the role.
    if (view && (!view->canBecomeFirstResponder() || view->window() != this)) return false;
    // Stored before either view is told, so code run from their callbacks already sees the new
    // responder.
    firstResponder_ = view;
    if (previous) previous->didResignFirstResponder();
    if (view) {
        // A keyboard already up stays when the role passes from one view to another, so its
        // notifications are not posted again.
        if (!keyboardView_) showKeyboard(view);
        view->didBecomeFirstResponder();
    } else {
        hideKeyboard();
    }
    return true;
}

bool Window::sendKeyEvent(const KeyEvent& event) {
    std::shared_ptr<View> responder = firstResponder_.lock();
    if (!responder) return false;
    responder->keyDown(event);
    return true;
}

void Window::typeText(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length of the UTF-8 character, so each key event carries a whole
        // one: "é" starts with 0xC3 and takes 2 bytes. If the text ends early, substr returns what
        // is left.
        const std::size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        sendKeyEvent(KeyEvent::typed(text.substr(i, n)));
        i += n;
    }
}

// The keyboard rises from below the window: its keys' height plus the accessory's, drawn above
// everything, the accessory at its top.
void Window::showKeyboard(const std::shared_ptr<View>& responder) {
    const Rect b = bounds();
    ViewPtr accessory = responder->inputAccessoryView();
    const double accessoryHeight = accessory ? accessory->frame().height() : 0;
    const double height = KeyboardView::keysHeight(kKeyboardHeight) + accessoryHeight;
    // Both frames have the same size and differ only in y. In a window 480 high, with keys of 216
    // and an accessory of 44, the keyboard goes from y 480 to 220.
    const Rect begin{0, b.height(), b.width(), height};
    const Rect end{0, b.height() - height, b.width(), height};
    auto& center = NotificationCenter::defaultCenter();
    // Posted before the keyboard view exists, with the frames it is about to have; the second
    // notification follows once it is in the window.
    center.post(UIKeyboardWillShowNotification, nullptr, keyboardUserInfo(begin, end));
    keyboardView_ = std::make_shared<KeyboardView>(end, accessoryHeight);
    if (accessory) {
        accessory->setFrame({0, 0, b.width(), accessoryHeight});
        keyboardView_->addSubview(accessory);
    }
    addSubview(keyboardView_);
    center.post(UIKeyboardDidShowNotification, nullptr, keyboardUserInfo(begin, end));
}

void Window::hideKeyboard() {
    // Without a keyboard neither hide notification is posted.
    if (!keyboardView_) return;
    const Rect begin = keyboardView_->frame();
    const Rect end{begin.x(), bounds().height(), begin.width(), begin.height()};
    auto& center = NotificationCenter::defaultCenter();
    center.post(UIKeyboardWillHideNotification, nullptr, keyboardUserInfo(begin, end));
    keyboardView_->removeFromSuperview();
    // Dropped, so that the next responder builds a new keyboard with its own accessory.
    keyboardView_.reset();
    center.post(UIKeyboardDidHideNotification, nullptr, keyboardUserInfo(begin, end));
}

} // namespace platform

namespace {
// Registers the reset while the program's statics are initialised; the variable exists only for
// that and is not read.
[[maybe_unused]] const bool kWindowResetRegistered = platform::ResetRegistry::add(&platform::Window::resetForTesting);
} // namespace
