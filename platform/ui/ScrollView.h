#pragma once

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/View.h"

#include <memory>

namespace platform {

class ScrollView;

// Told how the content moves; every operation is optional.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView&) {}
    virtual void scrollViewWillBeginDragging(ScrollView&) {}
    // The delegate may move where the deceleration stops.
    virtual void scrollViewWillEndDragging(ScrollView&, Point velocity, Point& targetContentOffset) {}
    virtual void scrollViewDidEndDragging(ScrollView&, bool willDecelerate) {}
    virtual void scrollViewWillBeginDecelerating(ScrollView&) {}
    virtual void scrollViewDidEndDecelerating(ScrollView&) {}
    virtual void scrollViewDidEndScrollingAnimation(ScrollView&) {}
    // Zooming: the view that grows with the zoom scale (none: the scroll view does not zoom).
    virtual std::shared_ptr<View> viewForZoomingInScrollView(ScrollView&) { return nullptr; }
    virtual void scrollViewDidZoom(ScrollView&) {}
    virtual void scrollViewDidEndZooming(ScrollView&, View* view, double scale) {}
};

// A view whose bounds origin is the content offset: the content, of contentSize, moves under it.
// It is the delegate of its own pan recognizer; subclasses give the answers.
class ScrollView : public View, public GestureRecognizerDelegate {
public:
    explicit ScrollView(Rect frame = {}) : View(frame) {}
    std::string className() const override { return "UIScrollView"; }

    Point contentOffset() const { return bounds().origin; }
    // Moves the content and tells the delegate. Animated moves run on the clock when animations
    // do (ending with scrollViewDidEndScrollingAnimation); otherwise they land at once.
    virtual void setContentOffset(Point offset, bool animated = false);
    Size contentSize() const {
        settleContent();
        return contentSize_;
    }
    void setContentSize(Size size) {
        contentSize_ = size;
        setNeedsDisplay();
    }
    EdgeInsets contentInset() const { return contentInset_; }
    void setContentInset(EdgeInsets inset) {
        contentInset_ = inset;
        setNeedsDisplay();
    }
    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool value) { scrollEnabled_ = value; }
    // Headless: kept, never drawn.
    bool showsVerticalScrollIndicator() const { return showsVerticalScrollIndicator_; }
    void setShowsVerticalScrollIndicator(bool value) {
        showsVerticalScrollIndicator_ = value;
        setNeedsDisplay();
    }
    // Shows the indicators for a moment; counted, as there is nothing to see headless.
    void flashScrollIndicators() { ++indicatorFlashes_; }
    int indicatorFlashCount() const { return indicatorFlashes_; }
    bool showsHorizontalScrollIndicator() const { return showsHorizontalScrollIndicator_; }
    void setShowsHorizontalScrollIndicator(bool value) {
        showsHorizontalScrollIndicator_ = value;
        setNeedsDisplay();
    }
    // Paging: a drag ends on a whole multiple of the bounds size, the next one in the direction
    // of the drag's velocity, else the nearest; the view settles there as a deceleration.
    bool isPagingEnabled() const { return pagingEnabled_; }
    void setPagingEnabled(bool value) { pagingEnabled_ = value; }
    // The smallest and largest offsets that still show content, insets included.
    Point minimumContentOffset() const;
    Point maximumContentOffset() const;

    void setScrollDelegate(std::weak_ptr<ScrollViewDelegate> delegate) { scrollDelegate_ = std::move(delegate); }
    std::shared_ptr<ScrollViewDelegate> scrollDelegate() const { return scrollDelegate_.lock(); }

    // How fast a thrown scroll slows down: the share of speed kept per millisecond.
    static constexpr double kDecelerationRateNormal = 0.998;
    static constexpr double kDecelerationRateFast = 0.99;
    double decelerationRate() const { return decelerationRate_; }
    void setDecelerationRate(double rate) { decelerationRate_ = rate; }

    // Off, not even a scroll view that always bounces is pulled past its top.
    bool bounces() const { return bounces_; }
    void setBounces(bool value) { bounces_ = value; }
    // Whether a drag down at the top pulls the content past it, as far as the content is short
    // (a table's pull-to-refresh header shows there); it springs back when the drag ends.
    bool alwaysBounceVertical() const { return alwaysBounceVertical_; }
    void setAlwaysBounceVertical(bool value) { alwaysBounceVertical_ = value; }
    // Whether a drag by delta from where the content is pulls it past its top.
    bool pullsDown(Point delta) const;

    // Zoom: the delegate's zoom view takes its size at scale 1 times the zoom scale (keeping its
    // origin), and the content size follows it. Scales are clamped to the limits.
    double zoomScale() const { return zoomScale_; }
    void setZoomScale(double scale, bool animated = false);
    double minimumZoomScale() const { return minimumZoomScale_; }
    void setMinimumZoomScale(double scale) { minimumZoomScale_ = scale; }
    double maximumZoomScale() const { return maximumZoomScale_; }
    void setMaximumZoomScale(double scale) { maximumZoomScale_ = scale; }
    // A user's pinch, for tests: the zoom in `steps` steps to the scale (clamped), telling the
    // delegate of each, then of its end.
    void pinchTo(double scale, int steps = 4);

    bool isDragging() const { return dragging_; }
    bool isDecelerating() const { return decelerating_; }

    // A user's drag by delta points of content (positive scrolls down), clamped to the content;
    // nothing happens while scrolling is off.
    void scrollBy(Point delta);
    // A drag as the user makes it, for tests: begin, the move in `steps` scroll events, end with
    // the velocity and a target (the end of the drag unless the delegate moves it), then, with a
    // velocity, the deceleration to the target.
    void dragBy(Point delta, Point velocity = {}, int steps = 4);
    // A finger's drag from the window: it begins (the delegate hears it), moves the content by
    // each delta (past the top by half the finger's way while it pulls down), and ends without a
    // throw (the delegate hears that too) with the content back inside its limits.
    void beginUserDrag();
    void userDragBy(Point delta);
    void endUserDrag();

    // Touches on content views: whether a touch may begin on the view, and whether a drag that
    // starts over it takes the touch away (UIKit's rule: yes unless the view is a control).
    virtual bool touchesShouldBegin(const std::vector<Touch>& touches, View& contentView);
    virtual bool touchesShouldCancelInContentView(View& view);
    // Whether a drag the scroll view cannot follow (`along`: the way the finger went, positive
    // left or up) stays the content view's own, for it to decide at its end; otherwise the content
    // view lets go of the touch and it ends in no tap.
    virtual bool contentKeepsUnfollowedDrag(View& contentView, Point along) { return false; }
    bool canCancelContentTouches() const { return canCancelContentTouches_; }
    void setCanCancelContentTouches(bool value) { canCancelContentTouches_ = value; }
    // Test hooks: a finger lands on a content view; then a drag starts under it. The second
    // answers whether the content view lost the touch to the scroll.
    bool touchDownInContent(View& contentView);
    bool dragCancelsContentTouch(View& contentView);

    // The recognizer of the user's drags (made on first use, once the view is shared): dragBy
    // moves it through began, changed and ended.
    GestureRecognizer& panGestureRecognizer();

    std::string dumpState() const override;

protected:
    // Before the content's size is read: a subclass that measures its content late does it now.
    virtual void settleContent() const {}
    // After the content moved and the delegate heard of it: a subclass shows what came into view.
    virtual void didMoveContent() {}
    // Where a drag released with this velocity stops, before the delegate may move it.
    virtual Point targetContentOffsetForDragEnd(Point proposed, Point) { return proposed; }
    Point pageTarget(Point from, Point to, Point velocity) const;

private:
    void moveContent(Point offset);
    // Applies the (clamped) scale to the zoom view; false when nothing zooms.
    bool applyZoom(double scale);
    void setPanState(GestureState state);
    Point clamped(Point offset) const;

    Size contentSize_;
    EdgeInsets contentInset_;
    bool scrollEnabled_ = true;
    bool pagingEnabled_ = false;
    bool bounces_ = true;
    bool alwaysBounceVertical_ = false;
    double zoomScale_ = 1;
    double minimumZoomScale_ = 1;
    double maximumZoomScale_ = 1;
    bool showsHorizontalScrollIndicator_ = true;
    bool showsVerticalScrollIndicator_ = true;
    int indicatorFlashes_ = 0;
    double decelerationRate_ = kDecelerationRateNormal;
    bool canCancelContentTouches_ = true;
    bool dragging_ = false;
    bool decelerating_ = false;
    unsigned animationGeneration_ = 0;
    std::weak_ptr<ScrollViewDelegate> scrollDelegate_;
    std::unique_ptr<GestureRecognizer> pan_;
};

} // namespace platform
