#pragma once

#include "platform/foundation/SequenceChecker.h"
#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/KeyEvent.h"
#include "platform/ui/LayerAnimation.h"
#include "platform/ui/LayerShadow.h"
#include "platform/ui/ScreenRefresh.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

typedef struct _cairo cairo_t;

namespace platform {

class GestureRecognizer;
class ShapeLayer;
class Timer;
class View;
class ViewController;
class Window;
using ViewPtr = std::shared_ptr<View>;

enum AutoresizingMask : unsigned {
    AutoresizingNone = 0,
    AutoresizingFlexibleLeftMargin = 1u << 0,
    AutoresizingFlexibleWidth = 1u << 1,
    AutoresizingFlexibleRightMargin = 1u << 2,
    AutoresizingFlexibleTopMargin = 1u << 3,
    AutoresizingFlexibleHeight = 1u << 4,
    AutoresizingFlexibleBottomMargin = 1u << 5,
};

enum class ContentMode {
    ScaleToFill,
    ScaleAspectFit,
    ScaleAspectFill,
    Redraw,
    Center,
    Top,
    Bottom,
    Left,
    Right,
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight,
};

// One finger on the screen, in window coordinates.
struct Touch {
    Point locationInWindow;
    int tapCount = 1;
    Point locationInView(const View& view) const;
};

// A rectangle of the screen with its own coordinates, drawing and subviews. Views are owned by
// their superview (and by whoever else holds them); the superview link is weak. Main thread
// only: the tree, geometry and layout are checked against the sequence that first changed them.
class View : public std::enable_shared_from_this<View> {
public:
    explicit View(Rect frame = {});
    virtual ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // The class name the text dump shows.
    virtual std::string className() const { return "UIView"; }

    // Geometry. The frame is the transformed bounds placed around the centre, in superview
    // coordinates; setting it applies to the untransformed view.
    Rect frame() const;
    virtual void setFrame(const Rect& frame);
    const Rect& bounds() const { return bounds_; }
    void setBounds(const Rect& bounds);
    Point center() const { return center_; }
    void setCenter(Point center) { assign(center_, center); }
    const AffineTransform& transform() const { return transform_; }
    void setTransform(const AffineTransform& transform) { assign(transform_, transform); }
    // The layer's anchor point, in unit coordinates of the bounds: the point that sits at the
    // centre (the layer's position) and about which the transform turns. Moving it keeps the
    // centre, so the view moves.
    Point anchorPoint() const { return anchorPoint_; }
    void setAnchorPoint(Point anchor) { assign(anchorPoint_, anchor); }
    // From this view's bounds coordinates to its superview's: anchor, transform, position.
    AffineTransform placementTransform() const;
    unsigned autoresizingMask() const { return autoresizingMask_; }
    void setAutoresizingMask(unsigned mask) { autoresizingMask_ = mask; }
    bool autoresizesSubviews() const { return autoresizesSubviews_; }
    void setAutoresizesSubviews(bool value) { autoresizesSubviews_ = value; }

    // Appearance.
    bool isHidden() const { return hidden_; }
    virtual void setHidden(bool hidden) { assign(hidden_, hidden); }
    double alpha() const { return alpha_; }
    virtual void setAlpha(double alpha) { assign(alpha_, alpha); }
    const ColorPtr& backgroundColor() const { return backgroundColor_; }
    virtual void setBackgroundColor(ColorPtr color) { assign(backgroundColor_, std::move(color)); }
    bool clipsToBounds() const { return clipsToBounds_; }
    void setClipsToBounds(bool value) { assign(clipsToBounds_, value); }
    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double radius) { assign(cornerRadius_, radius); }
    double borderWidth() const { return borderWidth_; }
    void setBorderWidth(double width) { assign(borderWidth_, width); }
    const ColorPtr& borderColor() const { return borderColor_; }
    void setBorderColor(ColorPtr color) { assign(borderColor_, std::move(color)); }
    // The view's own tint, else its superview's, else the application's (Appearance).
    ColorPtr tintColor() const;
    void setTintColor(ColorPtr color) { assign(tintColor_, std::move(color)); }
    const ColorPtr& ownTintColor() const { return tintColor_; }
    ContentMode contentMode() const { return contentMode_; }
    void setContentMode(ContentMode mode) { assign(contentMode_, mode); }
    // The layer's mask: only what its path fills shows (none: the whole view).
    const std::shared_ptr<ShapeLayer>& maskLayer() const { return maskLayer_; }
    void setMaskLayer(std::shared_ptr<ShapeLayer> mask) { assign(maskLayer_, std::move(mask)); }
    // Changed through the reference: the screen is asked to draw it.
    LayerShadow& layerShadow() {
        ScreenRefresh::request();
        return layerShadow_;
    }
    const LayerShadow& layerShadow() const { return layerShadow_; }
    // Objects that extensions attach to this view, by key (null: none).
    std::shared_ptr<void> attachedObject(const std::string& key) const {
        auto it = attachedObjects_.find(key);
        return it == attachedObjects_.end() ? nullptr : it->second;
    }
    void setAttachedObject(const std::string& key, std::shared_ptr<void> object) {
        if (object)
            attachedObjects_[key] = std::move(object);
        else
            attachedObjects_.erase(key);
    }

    // A view may answer with a tag other than its own (a wrapper with its content's).
    virtual long tag() const { return tag_; }
    void setTag(long tag) { tag_ = tag; }
    const std::string& accessibilityLabel() const { return accessibilityLabel_; }
    void setAccessibilityLabel(std::string label) { accessibilityLabel_ = std::move(label); }
    const std::string& accessibilityIdentifier() const { return accessibilityIdentifier_; }
    void setAccessibilityIdentifier(std::string identifier) { accessibilityIdentifier_ = std::move(identifier); }
    bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
    void setUserInteractionEnabled(bool value) { userInteractionEnabled_ = value; }

    // Hierarchy.
    ViewPtr superview() const { return superview_.lock(); }
    const std::vector<ViewPtr>& subviews() const { return subviews_; }
    Window* window() const;
    void addSubview(const ViewPtr& view);
    void insertSubview(const ViewPtr& view, std::size_t index);
    void insertSubviewAbove(const ViewPtr& view, const ViewPtr& sibling);
    void insertSubviewBelow(const ViewPtr& view, const ViewPtr& sibling);
    void removeFromSuperview();
    void bringSubviewToFront(const ViewPtr& view);
    void sendSubviewToBack(const ViewPtr& view);
    bool isDescendantOfView(const View* view) const;
    // This view or the first descendant with the tag, depth first.
    ViewPtr viewWithTag(long tag);

    // Layout.
    // Both ask the screen for a frame.
    void setNeedsLayout() {
        needsLayout_ = true;
        ScreenRefresh::request();
    }
    bool needsLayout() const { return needsLayout_; }
    // Lays out this view when it needs it, then its subviews, top down.
    void layoutIfNeeded();
    virtual void layoutSubviews() {}
    virtual Size sizeThatFits(Size size) const { return bounds_.size; }
    void sizeToFit();
    void setNeedsDisplay() {
        needsDisplay_ = true;
        ScreenRefresh::request();
    }

    // The part of the window's safe-area insets that this view overlaps, edge by edge; zero
    // outside a window.
    EdgeInsets safeAreaInsets() const;

    // Coordinates.
    Point convertPointToView(Point point, const View* view) const; // nullptr: window
    Point convertPointFromView(Point point, const View* view) const;
    Rect convertRectToView(const Rect& rect, const View* view) const;
    Rect convertRectFromView(const Rect& rect, const View* view) const;

    // The recognizers on the view, in the order added; adding one moves it here from its old view.
    void addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);
    void removeGestureRecognizer(const GestureRecognizer* recognizer);
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return gestureRecognizers_; }
    // Drives the view's recognizers as a finger would, at `location` in the view's coordinates,
    // through their own decisions: `taps` taps in a row, with no more after them, reach its tap
    // recognizers (GestureRecognizer::recognizeTaps); a swipe is a stroke from the location as
    // far as a swipe must go that way. Only recognizers that receive the touch take part.
    // Returns how many recognized.
    int simulateTap(Point location, unsigned taps = 1);
    int simulateSwipe(Point location, unsigned direction);

    // Hit testing, in this view's coordinates: the deepest visible, interactive view under the point.
    virtual ViewPtr hitTest(Point point);
    virtual bool pointInside(Point point) const { return bounds_.contains(point); }

    // Keys go to the window's first responder; a view that takes them says so.
    virtual bool canBecomeFirstResponder() const { return false; }
    // False when the view cannot take keys or is in no window.
    bool becomeFirstResponder();
    // False when it was not the first responder.
    bool resignFirstResponder();
    bool isFirstResponder() const;
    // The window's first responder gives up the keys when it is this view or inside it; answers
    // whether one did.
    bool endEditing(bool force);
    virtual void keyDown(const KeyEvent& event) {}
    // Shown above the keyboard while this view is the first responder.
    virtual ViewPtr inputAccessoryView() const { return nullptr; }
    // The window calls these as the first responder changes.
    virtual void didBecomeFirstResponder() {}
    virtual void didResignFirstResponder() {}

    // Touches go to the view that was hit; by default a view passes them to its superview.
    virtual void touchesBegan(const std::vector<Touch>& touches);
    virtual void touchesMoved(const std::vector<Touch>& touches);
    virtual void touchesEnded(const std::vector<Touch>& touches);
    virtual void touchesCancelled(const std::vector<Touch>& touches);

    // Drawing of the view's own content, after its background, in its bounds' coordinates.
    virtual void drawRect(cairo_t* cr, const Rect& rect) {}
    // Extra state for the text dump, such as "text='Hello'" (empty for none).
    virtual std::string dumpState() const { return {}; }

    // The changes are applied at once (the model values, as the platform's layers keep them).
    // By default the completion runs at once with true; with animations on the clock it runs on
    // the main run loop when delay + duration have passed, so tests can step through the timeline.
    static void animateWithDuration(double duration, const std::function<void()>& animations,
                                    const std::function<void(bool)>& completion = {});
    static void animateWithDuration(double duration, double delay, unsigned options, const std::function<void()>& animations,
                                    const std::function<void(bool)>& completion = {});
    // Headless runs finish animations at once; tests and the app driver may run them on the
    // clock. The test environment switches it back off.
    static void setAnimationsRunOnClock(bool value);
    static bool animationsRunOnClock();
    // Layer animations drawn as they run on the clock while their ends and completions keep the
    // headless timing: the window shows them moving. True as well while they run on the clock.
    static void setAnimationsShownOnClock(bool value);
    static bool animationsShownOnClock();
    // Inside the animations block of animateWithDuration: its duration (nothing outside one).
    static std::optional<double> currentAnimationDuration();

    // A view whose alpha masks this view's drawing; placed in this view's bounds, not a subview.
    const ViewPtr& maskView() const { return maskView_; }
    void setMaskView(ViewPtr mask) { assign(maskView_, std::move(mask)); }

    // Animations attached to the view's layer, by key; adding under a key replaces the one there.
    // A removed or replaced animation tells its delegate it did not finish.
    void addAnimation(const LayerAnimation& animation, const std::string& key);
    void removeAnimationForKey(const std::string& key);
    void removeAllAnimations();
    const LayerAnimation* animationForKey(const std::string& key) const {
        auto it = layerAnimations_.find(key);
        return it == layerAnimations_.end() ? nullptr : &it->second;
    }
    std::size_t animationCount() const { return layerAnimations_.size(); }
    // What a number-valued key path ("transform.scale", "transform.rotation.z", "opacity") of
    // the layer shows now: the model value unless an animation on it runs (shown on the clock) or
    // was kept filled forwards at its end.
    double presentationValue(const std::string& keyPath) const;
    // The alpha and the placement in the superview that the screen draws now: the model's, or
    // the running opacity, scale and rotation animations' values.
    double presentationAlpha() const;
    AffineTransform presentationPlacementTransform() const;
    // Whether a layer animation of the view is under way now (shown on the clock), so that the next
    // frame shows it further on.
    bool hasRunningAnimation() const;

    // Shape layers drawn over the view's own content and under its subviews, back to front.
    const std::vector<std::shared_ptr<ShapeLayer>>& sublayers() const { return sublayers_; }
    void addSublayer(const std::shared_ptr<ShapeLayer>& layer);
    // A sibling that is not a sublayer here: at the back (below) or the front (above).
    void insertSublayerBelow(const std::shared_ptr<ShapeLayer>& layer, const ShapeLayer* sibling);
    void insertSublayerAbove(const std::shared_ptr<ShapeLayer>& layer, const ShapeLayer* sibling);
    void removeSublayer(const ShapeLayer* layer);
    // A view transition (a cross-dissolve): the changes at once, the completion as with
    // animateWithDuration.
    static void transitionWithView(const ViewPtr& view, double duration, unsigned options,
                                   const std::function<void()>& animations, const std::function<void(bool)>& completion = {});

    // The controller whose view this is (set by the controller).
    std::shared_ptr<ViewController> viewController() const { return viewController_.lock(); }
    void setViewController(const std::shared_ptr<ViewController>& controller) { viewController_ = controller; }

protected:
    virtual void willMoveToSuperview(View* newSuperview) {}
    virtual void didMoveToSuperview() {}
    virtual void willMoveToWindow(Window* newWindow) {}
    virtual void didMoveToWindow() {}
    virtual void didAddSubview(View* subview) {}
    virtual void willRemoveSubview(View* subview) {}
    // Windows answer themselves; other views ask their superview.
    virtual Window* ownWindow() { return nullptr; }
    // Sets what the view draws from; a change asks the screen for a frame.
    template <typename T, typename U>
    static void assign(T& member, U&& value) {
        if (member == value) return;
        member = std::forward<U>(value);
        ScreenRefresh::request();
    }

private:
    friend class Window;
    void attach(const ViewPtr& view, std::size_t index);
    void detachFromSuperview(bool forMove);
    void resizeSubviews(Size oldSize);
    void autoresize(Size oldSuperSize, Size newSuperSize);
    Point toSuperview(Point p) const;
    Point fromSuperview(Point p) const;
    static void notifyWindowChange(View& root, Window* oldWindow, Window* newWindow, bool beforeMove);

    SequenceChecker sequence_;
    Rect bounds_;
    Point center_;
    Point anchorPoint_{0.5, 0.5};
    AffineTransform transform_;
    unsigned autoresizingMask_ = AutoresizingNone;
    bool autoresizesSubviews_ = true;
    bool hidden_ = false;
    double alpha_ = 1;
    ColorPtr backgroundColor_;
    bool clipsToBounds_ = false;
    double cornerRadius_ = 0;
    double borderWidth_ = 0;
    ColorPtr borderColor_;
    ColorPtr tintColor_;
    ContentMode contentMode_ = ContentMode::ScaleToFill;
    std::shared_ptr<ShapeLayer> maskLayer_;
    LayerShadow layerShadow_;
    std::map<std::string, std::shared_ptr<void>> attachedObjects_;
    long tag_ = 0;
    std::string accessibilityLabel_;
    std::string accessibilityIdentifier_;
    bool userInteractionEnabled_ = true;
    bool needsLayout_ = true;
    bool needsDisplay_ = true;

    std::weak_ptr<View> superview_;
    std::vector<ViewPtr> subviews_;
    std::weak_ptr<ViewController> viewController_;
    std::map<std::string, LayerAnimation> layerAnimations_;
    // The end of each animation running on the clock, by key.
    std::map<std::string, std::shared_ptr<Timer>> layerAnimationEnds_;
    ViewPtr maskView_;
    std::vector<std::shared_ptr<ShapeLayer>> sublayers_;
    std::vector<std::shared_ptr<GestureRecognizer>> gestureRecognizers_;
};

} // namespace platform
