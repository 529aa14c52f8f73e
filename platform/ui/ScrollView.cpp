/*
 * Scrolls by moving the origin of the view's own bounds, so the offset is not stored a second
 * time. Moves that are set, animated, dragged or decelerated all end in moveContent, which tells
 * the delegate and then the subclass. A live finger goes through beginUserDrag, userDragBy and
 * endUserDrag in that order, while dragBy plays a whole drag in one call. These and
 * setContentOffset share a generation counter, which makes the steps of an older animation drop
 * out.
 */
#include "platform/ui/ScrollView.h"

#include "platform/foundation/RunLoop.h"
#include "platform/ui/AnimationTransaction.h"
#include "platform/ui/Control.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace platform {

namespace {

// The platform's scroll animation takes about this long; tests step through it on the clock.
constexpr double kScrollAnimationDuration = 0.3;
constexpr int kScrollAnimationSteps = 6;

} // namespace

// Insets widen the range: a top inset of 20 makes -20 the smallest y, where the content starts 20
// points below the view's top edge.
Point ScrollView::minimumContentOffset() const { return {-contentInset_.left, -contentInset_.top}; }

Point ScrollView::maximumContentOffset() const {
    Point min = minimumContentOffset();
    const Size content = contentSize();
    // The maximum may not fall below the minimum, or std::clamp in clamped() would have no valid
    // range. Content 300 high in a view 500 high, without insets, gives max(0, -200) = 0 and so
    // does not scroll.
    return {std::max(min.x, content.width + contentInset_.right - bounds().width()),
            std::max(min.y, content.height + contentInset_.bottom - bounds().height())};
}

Point ScrollView::clamped(Point offset) const {
    Point min = minimumContentOffset(), max = maximumContentOffset();
    return {std::clamp(offset.x, min.x, max.x), std::clamp(offset.y, min.y, max.y)};
}

void ScrollView::moveContent(Point offset) {
    Rect b = bounds();
    // An unchanged offset stops here, so the delegate hears only of real moves.
    if (b.origin == offset) return;
    b.origin = offset;
    // The bounds change before anyone is told, so contentOffset() already gives the new place
    // inside scrollViewDidScroll.
    setBounds(b);
    setNeedsLayout();
    if (auto delegate = scrollDelegate()) delegate->scrollViewDidScroll(*this);
    didMoveContent();
}

// The offset is taken as given, even outside the limits; scrollBy and endUserDrag clamp theirs
// before they call this.
void ScrollView::setContentOffset(Point offset, bool animated) {
    const unsigned generation = ++animationGeneration_; // a new move stops one in flight
    std::weak_ptr<View> weak = weak_from_this();
    // The scheduled steps hold the view weakly, which needs a shared owner. Without one, or with
    // animations off the clock, the content jumps, but an animated call still reports its end to a
    // delegate that waits for it.
    if (!animated || !View::animationsRunOnClock() || weak.expired()) {
        moveContent(offset);
        if (animated)
            if (auto delegate = scrollDelegate()) delegate->scrollViewDidEndScrollingAnimation(*this);
        return;
    }
    AnimationTransaction::animationBegan(kScrollAnimationDuration);
    const Point from = contentOffset();
    // The steps are all queued now, 0.05 seconds apart, each a point on the straight line from the
    // start: a move from y 0 to 120 passes 20, 40, 60, 80 and 100.
    for (int step = 1; step <= kScrollAnimationSteps; ++step) {
        const double fraction = double(step) / kScrollAnimationSteps;
        RunLoop::main().schedule(kScrollAnimationDuration * fraction, [weak, generation, from, offset, fraction, step] {
            auto view = std::static_pointer_cast<ScrollView>(weak.lock());
            // A later move or drag has raised the counter, so this step belongs to a stopped
            // animation and neither scrolls nor reports an end.
            if (!view || view->animationGeneration_ != generation) return;
            view->moveContent({from.x + (offset.x - from.x) * fraction, from.y + (offset.y - from.y) * fraction});
            if (step == kScrollAnimationSteps)
                if (auto delegate = view->scrollDelegate()) delegate->scrollViewDidEndScrollingAnimation(*view);
        });
    }
}

bool ScrollView::applyZoom(double scale) {
    auto delegate = scrollDelegate();
    auto view = delegate ? delegate->viewForZoomingInScrollView(*this) : nullptr;
    if (!view) return false;
    // The upper limit is lifted to the lower one if it was set beneath it, as std::clamp needs
    // ordered limits.
    scale = std::clamp(scale, minimumZoomScale_, std::max(minimumZoomScale_, maximumZoomScale_));
    Rect frame = view->frame();
    // The frame already has its size at the current scale, so it grows by the ratio of new to old:
    // from scale 2 to 3 a width of 200 becomes 300.
    const double factor = zoomScale_ > 0 ? scale / zoomScale_ : 1;
    frame.size = {frame.width() * factor, frame.height() * factor};
    view->setFrame(frame);
    zoomScale_ = scale;
    contentSize_ = frame.size;
    delegate->scrollViewDidZoom(*this);
    return true;
}

void ScrollView::setZoomScale(double scale, bool) {
    if (!applyZoom(scale)) return;
    // The shared_ptr returned for the zoom view lives until this call ends, so its raw pointer
    // stays valid during the callback.
    if (auto delegate = scrollDelegate())
        delegate->scrollViewDidEndZooming(*this, delegate->viewForZoomingInScrollView(*this).get(), zoomScale_);
}

void ScrollView::pinchTo(double scale, int steps) {
    const double from = zoomScale_;
    steps = std::max(1, steps);
    // The scales are evenly spaced from the starting one: 1 to 3 in four steps asks for 1.5, 2,
    // 2.5 and 3, and with a maximum of 2 the last two stay at 2.
    for (int step = 1; step <= steps; ++step)
        if (!applyZoom(from + (scale - from) * step / steps)) return;
    if (auto delegate = scrollDelegate())
        delegate->scrollViewDidEndZooming(*this, delegate->viewForZoomingInScrollView(*this).get(), zoomScale_);
}

void ScrollView::scrollBy(Point delta) {
    if (!scrollEnabled_) return;
    Point now = contentOffset();
    setContentOffset(clamped({now.x + delta.x, now.y + delta.y}));
}

bool ScrollView::pullsDown(Point delta) const {
    // A negative y delta is a finger moving down; it pulls only when the content is already at its
    // top or past it.
    return scrollEnabled_ && bounces_ && alwaysBounceVertical_ && delta.y < 0 && contentOffset().y <= minimumContentOffset().y;
}

void ScrollView::beginUserDrag() {
    if (!scrollEnabled_) return;
    // Stops a scroll animation under way, which would otherwise go on moving the content under the
    // finger.
    ++animationGeneration_;
    dragging_ = true;
    setPanState(GestureState::Began);
    if (auto delegate = scrollDelegate()) delegate->scrollViewWillBeginDragging(*this);
}

void ScrollView::userDragBy(Point delta) {
    if (!dragging_) return;
    setPanState(GestureState::Changed);
    const Point now = contentOffset();
    const double top = minimumContentOffset().y;
    Point to = clamped({now.x + delta.x, now.y + delta.y});
    // Past the top the content follows the finger half as far, as a pulled rubber band.
    if (pullsDown(delta) || (now.y < top && alwaysBounceVertical_)) {
        // With the top at 0, a delta of -20 puts the content at -10, and another -20 puts it at
        // -20.
        const double pulled = now.y + delta.y / 2;
        // On the way back the full delta counts once half of it would reach the top: from -5 a
        // delta of 30 gives -5 + 15 = 10, which is not above the top, so the content lands at 25.
        to.y = pulled < top ? pulled : clamped({now.x, now.y + delta.y}).y;
    }
    moveContent(to);
}

void ScrollView::endUserDrag() {
    if (!dragging_) return;
    setPanState(GestureState::Ended);
    Point target = contentOffset();
    if (auto delegate = scrollDelegate()) delegate->scrollViewWillEndDragging(*this, {}, target);
    // Cleared between the two callbacks: isDragging() is still true in scrollViewWillEndDragging
    // and false in scrollViewDidEndDragging.
    dragging_ = false;
    if (auto delegate = scrollDelegate()) delegate->scrollViewDidEndDragging(*this, false);
    // A pull past the top springs back.
    const Point inside = clamped(contentOffset());
    if (!(inside == contentOffset())) setContentOffset(inside, true);
}

Point ScrollView::pageTarget(Point from, Point to, Point velocity) const {
    // Settles one axis in whole pages. With a page of 320, a drag from 0 to 100 rounds back to 0
    // without speed, while a positive speed raises the target to page 1, at 320.
    auto axis = [](double start, double end, double speed, double page) {
        // A view without size on this axis has no pages to divide by, so the drag's end stands.
        if (page <= 0) return end;
        const double startPage = std::round(start / page);
        double target = std::round(end / page);
        // A flick moves one page on from where the drag began, whatever the distance.
        if (speed > 0) target = std::max(target, startPage + 1);
        if (speed < 0) target = std::min(target, startPage - 1);
        return target * page;
    };
    const Size page = bounds().size;
    return {axis(from.x, to.x, velocity.x, page.width), axis(from.y, to.y, velocity.y, page.height)};
}

void ScrollView::dragBy(Point delta, Point velocity, int steps) {
    if (!scrollEnabled_) return;
    steps = std::max(1, steps);
    ++animationGeneration_;
    dragging_ = true;
    setPanState(GestureState::Began);
    if (auto delegate = scrollDelegate()) delegate->scrollViewWillBeginDragging(*this);
    const Point from = contentOffset();
    // Clamped before the steps are worked out, so this drag does not end past the top as a
    // userDragBy pull can.
    const Point to = clamped({from.x + delta.x, from.y + delta.y});
    for (int step = 1; step <= steps; ++step) {
        const double fraction = double(step) / steps;
        setPanState(GestureState::Changed);
        moveContent({from.x + (to.x - from.x) * fraction, from.y + (to.y - from.y) * fraction});
    }
    setPanState(GestureState::Ended);
    Point target = pagingEnabled_ ? pageTarget(from, to, velocity) : targetContentOffsetForDragEnd(to, velocity);
    if (auto delegate = scrollDelegate()) delegate->scrollViewWillEndDragging(*this, velocity, target);
    // Neither pageTarget nor the delegate knows the limits: a flick on the last page asks for one
    // page more and is brought back here.
    target = clamped(target);
    dragging_ = false;
    // Without velocity the content stays where it was let go, unless paging has to bring it to a
    // page.
    const bool decelerate = velocity.x != 0 || velocity.y != 0 || (pagingEnabled_ && (target.x != to.x || target.y != to.y));
    if (auto delegate = scrollDelegate()) delegate->scrollViewDidEndDragging(*this, decelerate);
    if (!decelerate) return;
    decelerating_ = true;
    if (auto delegate = scrollDelegate()) delegate->scrollViewWillBeginDecelerating(*this);
    // The deceleration is a single move, and isDecelerating() is true while the delegate hears of
    // it.
    moveContent(target);
    decelerating_ = false;
    if (auto delegate = scrollDelegate()) delegate->scrollViewDidEndDecelerating(*this);
}

GestureRecognizer& ScrollView::panGestureRecognizer() {
    if (!pan_) {
        pan_ = std::make_unique<GestureRecognizer>(GestureKind::Pan, weak_from_this());
        // The view must be shared before the first call, since the delegate is set only when the
        // recognizer is made. The aliasing pointer shares the view's ownership but points at its
        // GestureRecognizerDelegate base.
        if (auto self = weak_from_this().lock())
            pan_->setDelegate(std::shared_ptr<GestureRecognizerDelegate>(self, static_cast<GestureRecognizerDelegate*>(this)));
    }
    return *pan_;
}

void ScrollView::setPanState(GestureState state) {
    // Drags do not make a recognizer; until panGestureRecognizer() is called their states go
    // unrecorded.
    if (pan_) pan_->setState(state);
}

bool ScrollView::touchesShouldBegin(const std::vector<Touch>&, View&) { return true; }

bool ScrollView::touchesShouldCancelInContentView(View& view) { return dynamic_cast<Control*>(&view) == nullptr; }

bool ScrollView::touchDownInContent(View& contentView) {
    Point centre = contentView.convertPointToView({contentView.bounds().midX(), contentView.bounds().midY()}, nullptr);
    return touchesShouldBegin({Touch{centre}}, contentView);
}

bool ScrollView::dragCancelsContentTouch(View& contentView) {
    return scrollEnabled_ && canCancelContentTouches_ && touchesShouldCancelInContentView(contentView);
}

std::string ScrollView::dumpState() const {
    std::ostringstream out;
    // Reads the stored size instead of contentSize(), so that a dump does not set off
    // settleContent().
    out << "offset=(" << contentOffset().x << "," << contentOffset().y << ") contentSize=(" << contentSize_.width << ","
        << contentSize_.height << ")";
    if (!(contentInset_ == EdgeInsets{}))
        out << " inset=(" << contentInset_.top << "," << contentInset_.left << "," << contentInset_.bottom << ","
            << contentInset_.right << ")";
    if (!scrollEnabled_) out << " scrollDisabled";
    return out.str();
}

} // namespace platform
