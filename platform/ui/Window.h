#pragma once

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <vector>

namespace platform {

class ScrollView;
class ViewController;

// The root of a view tree on screen. A window starts hidden; makeKeyAndVisible shows it, and
// with it the appearance of its controllers. Tests deliver touches through it.
class Window : public View {
public:
    explicit Window(Rect frame);
    Window();
    ~Window() override;
    std::string className() const override { return "UIWindow"; }

    std::shared_ptr<ViewController> rootViewController() const { return rootViewController_; }
    void setRootViewController(std::shared_ptr<ViewController> controller);

    void makeKeyAndVisible();
    void makeKeyWindow();
    bool isKeyWindow() const;
    static std::shared_ptr<Window> keyWindow();
    // The key window's root and the controllers presented over it, root first; empty without
    // a key window or root.
    static std::vector<std::shared_ptr<ViewController>> keyWindowPresentationChain();
    static void resetForTesting(); // forgets the key window
    // The application's windows in the order they were made (those alive and shared).
    static std::vector<std::shared_ptr<Window>> windows();

    void setHidden(bool hidden) override;

    // Windows on screen stack by level: a higher level is drawn over a lower one.
    static constexpr double kWindowLevelNormal = 0;
    static constexpr double kWindowLevelStatusBar = 1000;
    double windowLevel() const { return windowLevel_; }
    void setWindowLevel(double level) {
        windowLevel_ = level;
        ScreenRefresh::request();
    }

    // The view that takes keys (none: keys go nowhere). Setting one resigns the previous; the
    // first to take keys brings up the keyboard, the last to resign sends it away.
    std::shared_ptr<View> firstResponder() const { return firstResponder_.lock(); }
    bool setFirstResponder(const std::shared_ptr<View>& view);
    // Delivers a key to the first responder; false when there is none.
    bool sendKeyEvent(const KeyEvent& event);
    // Types the text one character (code point) at a time.
    void typeText(const std::string& text);
    // The on-screen keyboard's panel while it shows (none otherwise).
    const std::shared_ptr<View>& keyboardView() const { return keyboardView_; }
    static constexpr double kKeyboardHeight = 216;

    // The edges the system covers (the home indicator, the sensor housing); none by default.
    const EdgeInsets& safeAreaInsets() const { return safeAreaInsets_; }
    void setSafeAreaInsets(const EdgeInsets& insets) {
        safeAreaInsets_ = insets;
        ScreenRefresh::request();
    }

    // Touch delivery: the touch goes to the view hit at its start until it ends, and to the
    // pan, swipe and long-press recognizers of that view and its ancestors, which decide from it
    // (see GestureRecognizer); the first of them to take the touch (the nearest the view, when
    // several could) cancels the view's touch and ends the others'. A touch that wanders past
    // kTouchSlop over a scroll view that can move that way (or that it pulls down past its top)
    // becomes a drag of it: the content view's touch is cancelled (unless it is a control), and
    // so are the recognizers' above the scroll view, and the content follows the finger until the
    // touch ends (the scroll view's delegate hears the drag begin and end). Over a scroll view
    // that cannot move that way (too short to scroll, or at its end) it is a drag all the same:
    // the content view's touch is cancelled, so it ends in no tap, unless the scroll view leaves
    // it the drag (contentKeepsUnfollowedDrag: a table's row swiped for its actions); the
    // recognizers keep watching it. A touch that starts soon after the last tap ended, near it,
    // counts one tap more (a double tap).
    static constexpr double kTouchSlop = GestureRecognizer::kMovementSlop;
    static constexpr double kEdgePanMargin = GestureRecognizer::kEdgeMargin;
    ViewPtr touchDown(Point locationInWindow);
    void touchMove(Point locationInWindow);
    void touchUp(Point locationInWindow);
    void touchCancel();
    // Down and up at one point; returns the view that was hit.
    ViewPtr tap(Point locationInWindow);

    // A touch on the screen goes to the highest visible window (the later made at one level)
    // whose hit test answers a view; a window that answers none lets it through to those below.
    static ViewPtr touchDownOnScreen(Point locationOnScreen);
    static void touchMoveOnScreen(Point locationOnScreen);
    static void touchUpOnScreen(Point locationOnScreen);
    // A wheel over the screen: scrolls by delta points (positive: down and right) the innermost
    // scroll view under the point that can move that way, or zooms the map under it (a notch of
    // kWheelNotch points down zooms out), or turns the picker under it a row a notch; false when
    // nothing moved.
    static constexpr double kWheelNotch = 40;
    static bool scrollOnScreen(Point locationOnScreen, Point delta);
    // The back key: dismisses what is presented over the key window's root, else pops the
    // deepest navigation stack on screen that holds more than its root, as its back button
    // does; false when there is nothing to go back from.
    static bool goBack();
    static ViewPtr tapOnScreen(Point locationOnScreen);
    // A touch or wheel on the screen that starts within the next `seconds` of the clock is
    // dropped, as a phone takes none while a presented screen comes or goes: the second click of
    // a double click never lands on the screen under one being dismissed. A later hold that ends
    // sooner leaves the longer one.
    static void holdTouchesFor(double seconds);
    static bool areTouchesHeld();
    // Told true as a hold begins and false once it has ended (on the main queue), so a driver of
    // the window knows when a click will land; without an observer nothing is told.
    using TouchHoldObserver = std::function<void(bool held)>;
    static void setTouchHoldObserver(TouchHoldObserver observer);
    // A key from the desktop: a window shown over the others that takes keys (an alert) has it
    // first, else the key window's first responder; false when nobody took it.
    static bool keyOnScreen(const KeyEvent& event);
    // Escape: such a window's cancel first, else the back key (goBack).
    static bool escapeOnScreen();
    // Whether the window takes the desktop's keys (or Escape) before the key window: a modal
    // panel over the screen does, and swallows those it has no use for.
    virtual bool takeScreenKey(const KeyEvent&) { return false; }
    virtual bool takeScreenEscape() { return false; }
    // The visible windows from the lowest to the highest level, as they are drawn.
    static std::vector<std::shared_ptr<Window>> windowsByLevel();

protected:
    Window* ownWindow() override { return this; }
    void layoutSubviews() override;

private:
    double windowLevel_ = kWindowLevelNormal;
    std::shared_ptr<ViewController> rootViewController_;
    std::weak_ptr<View> touchView_;
    Point touchStart_;
    Point touchLast_;
    int touchTaps_ = 1;
    std::weak_ptr<ScrollView> touchScroll_; // the scroll view the touch drags, once it does
    bool touchLetGo_ = false;               // the touched view's touch was cancelled
    // The recognizers the touch is fed to, with how far up from the touched view each one's view
    // is; and the one that took the touch, once one did.
    struct TouchRecognizer {
        std::weak_ptr<GestureRecognizer> recognizer;
        int depth;
    };
    std::vector<TouchRecognizer> touchRecognizers_;
    std::weak_ptr<GestureRecognizer> touchOwner_;
    // The last tap's end, which the next touch may follow as one more tap.
    Point lastTapAt_;
    double lastTapTime_ = 0;
    int lastTapCount_ = 0;

    void feedRecognizers(ViewPtr hit, Point location);
    void recognizerTookTouch(GestureRecognizer& owner, Point location);
    // Cancels the touched view's touch, once.
    void letGoOfTouchedView(Point location);
    // Ends the touch for every recognizer fed but `keep`.
    void cancelRecognizers(const GestureRecognizer* keep = nullptr);
    EdgeInsets safeAreaInsets_;
    std::weak_ptr<View> firstResponder_;
    std::shared_ptr<View> keyboardView_;

    void showKeyboard(const std::shared_ptr<View>& responder);
    void hideKeyboard();
};

} // namespace platform
