/*
 * Implements the view tree: geometry, moves of subviews, layout, touch and responder routing,
 * sublayers and animations. Superviews own their subviews, which link back weakly, and a view's
 * placement derives from centre, anchor point, bounds and transform. Changes of superview run
 * through attach and removeFromSuperview, which put will and did hooks around the change. Model
 * values are kept apart from what is shown: the presentation methods work that out from
 * layerAnimations_ and the clock, while timers in layerAnimationEnds_ end finite animations when
 * animations run on the clock.
 */
#include "platform/ui/View.h"

#include "platform/ui/AnimationTransaction.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ShapeLayer.h"
#include "platform/ui/TimingCurve.h"

#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/ResetRegistry.h"
#include "platform/foundation/RunLoop.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

namespace platform {

Point Touch::locationInView(const View& view) const { return view.convertPointFromView(locationInWindow, nullptr); }

View::View(Rect frame) {
    setFrame(frame);
    // setFrame marks the layout as due just when the size changes, which an empty frame need not
    // do, so a new view is marked here.
    needsLayout_ = true;
}

View::~View() {
    // The end timers capture a raw this, and a sublayer can outlive the view through other owners,
    // so both links are cut here.
    for (auto& [key, end] : layerAnimationEnds_) end->cancel();
    for (const auto& layer : sublayers_) layer->host_ = nullptr;
}

void View::addAnimation(const LayerAnimation& animation, const std::string& key) {
    // An animation already under the key is ended first, and its delegate hears finished = false.
    removeAnimationForKey(key);
    layerAnimations_[key] = animation;
    layerAnimations_[key].beginTime = Clock::current()->uptime();
    ScreenRefresh::request();
    const double length = animation.totalDuration();
    // Off the clock, or with an endless duration, no timer is set: the entry stays in
    // layerAnimations_ until it is removed by key.
    if (!animationsRunOnClock() || !std::isfinite(length)) return;
    // The timer is cancelled when the animation goes or the view does, so `this` is alive when it fires.
    layerAnimationEnds_[key] = RunLoop::main().schedule(std::max(0.0, length), [this, key] {
        layerAnimationEnds_.erase(key);
        auto it = layerAnimations_.find(key);
        if (it == layerAnimations_.end()) return;
        // A copy, because the entry may be erased below and the delegate, told last, may add or
        // remove animations itself.
        LayerAnimation ended = it->second;
        if (ended.removedOnCompletion) layerAnimations_.erase(it);
        ScreenRefresh::request();
        if (ended.delegate) ended.delegate->animationDidStop(ended, true);
    });
}

void View::removeAnimationForKey(const std::string& key) {
    if (auto end = layerAnimationEnds_.find(key); end != layerAnimationEnds_.end()) {
        end->second->cancel();
        layerAnimationEnds_.erase(end);
    }
    auto it = layerAnimations_.find(key);
    if (it == layerAnimations_.end()) return;
    // The animation is moved out and its entry erased before the delegate is told, so the delegate
    // may start a new one under the same key. The key may refer into the map itself, as from
    // removeAllAnimations, so it must not be read after the erase.
    LayerAnimation removed = std::move(it->second);
    layerAnimations_.erase(it);
    ScreenRefresh::request();
    if (removed.delegate) removed.delegate->animationDidStop(removed, false);
}

// Takes the first entry anew each round, since a delegate told of a removal may change the map;
// animations it adds meanwhile are removed too.
void View::removeAllAnimations() {
    while (!layerAnimations_.empty()) removeAnimationForKey(layerAnimations_.begin()->first);
}

namespace {

// Reads the unanimated value. The length of (a, b) is the x scale and its direction the angle: a =
// 0 and b = 2 give scale 2 and angle pi/2. Key paths not listed read as 0.
double modelLayerValue(const View& view, const std::string& keyPath) {
    const AffineTransform& t = view.transform();
    if (keyPath == "transform.scale" || keyPath == "transform.scale.x") return std::hypot(t.a, t.b);
    if (keyPath == "transform.scale.y") return std::hypot(t.c, t.d);
    if (keyPath == "transform.rotation.z" || keyPath == "transform.rotation") return std::atan2(t.b, t.a);
    if (keyPath == "opacity") return view.alpha();
    return 0;
}

// The value of one pass at progress p through values placed at their key times.
double keyframeLayerValue(const std::vector<double>& values, const std::vector<double>& keyTimes, double p) {
    const std::size_t n = values.size();
    // values must not be empty. A single value returns here, which also keeps n - 1 below from
    // being a zero divisor.
    if (n == 1) return values[0];
    // Key times count when there is one per value; otherwise the values are spread evenly, so
    // three stand at 0, 0.5 and 1.
    auto at = [&](std::size_t i) {
        return keyTimes.size() == n ? keyTimes[i] : static_cast<double>(i) / static_cast<double>(n - 1);
    };
    if (p <= at(0)) return values[0];
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const double t0 = at(i), t1 = at(i + 1);
        if (p > t1) continue;
        // p lies in the first segment whose end it has not passed. Values 0, 10 and 20 spread
        // evenly give 15 at p = 0.75: segment 1, local 0.5.
        const double local = t1 > t0 ? (p - t0) / (t1 - t0) : 1;
        return values[i] + (values[i + 1] - values[i]) * local;
    }
    return values[n - 1];
}

} // namespace

double View::presentationValue(const std::string& keyPath) const {
    const double model = modelLayerValue(*this, keyPath);
    const LayerAnimation* animation = nullptr;
    // If several animations share the key path, the last in the map's order wins.
    for (const auto& [key, candidate] : layerAnimations_)
        if (candidate.keyPath == keyPath) animation = &candidate;
    if (!animation || animation->values.empty()) return model;
    std::vector<double> values = animation->values;
    // A lone value is the target, with the model value as the start.
    if (values.size() == 1) values.insert(values.begin(), model);
    // A cumulative animation starts each pass where the one before ended, so a pass adds the span
    // from first to last value. Values 0 and 2 over 2 seconds, linear, with 3 repeats show at 5
    // seconds pass 2 at fraction 0.5: 1 + 2 * 2 = 5. Kept after the end, they show 2 + 2 * 2 = 6.
    const double step = animation->cumulative ? values.back() - values.front() : 0;
    const double repeats = std::max(1.0, animation->repeatCount);
    const bool kept = (animation->fillMode == "forwards" || animation->fillMode == "both") && !animation->removedOnCompletion;
    const double elapsed = Clock::current()->uptime() - animation->beginTime;
    // Once over, or when animations are not shown on the clock, the final value stays if the fill
    // mode and removedOnCompletion keep it; otherwise the model shows. Endless repeats have no
    // final value, so they fall back to the model too.
    if (!animationsShownOnClock() || animation->duration <= 0 || elapsed >= animation->totalDuration())
        return kept && std::isfinite(repeats) ? values.back() + (repeats - 1) * step : model;
    const double pass = std::floor(std::max(0.0, elapsed) / animation->duration);
    const double fraction = (std::max(0.0, elapsed) - pass * animation->duration) / animation->duration;
    return keyframeLayerValue(values, animation->keyTimes, timingCurveProgress(animation->timingFunction, fraction)) +
           pass * step;
}

double View::presentationAlpha() const { return layerAnimations_.empty() ? alpha_ : presentationValue("opacity"); }

AffineTransform View::presentationPlacementTransform() const {
    if (layerAnimations_.empty()) return placementTransform();
    bool scaled = false, scaledX = false, scaledY = false, rotated = false;
    for (const auto& [key, animation] : layerAnimations_) {
        scaled = scaled || animation.keyPath == "transform.scale";
        scaledX = scaledX || animation.keyPath == "transform.scale.x";
        scaledY = scaledY || animation.keyPath == "transform.scale.y";
        rotated = rotated || animation.keyPath == "transform.rotation.z" || animation.keyPath == "transform.rotation";
    }
    // Unless a scale or rotation is animated, the exact transform is used. Below it is rebuilt
    // from scale, angle and translation, with presentationValue giving the model value for parts
    // not animated.
    if (!scaled && !scaledX && !scaledY && !rotated) return placementTransform();
    // An animation of the whole scale takes precedence over those of single axes.
    const double sx = presentationValue(scaled ? "transform.scale" : "transform.scale.x");
    const double sy = presentationValue(scaled ? "transform.scale" : "transform.scale.y");
    double angle = presentationValue("transform.rotation.z");
    // Either spelling of the rotation may be animated; the one without .z wins if both are.
    for (const auto& [key, animation] : layerAnimations_)
        if (animation.keyPath == "transform.rotation") angle = presentationValue("transform.rotation");
    // Scaling comes before the rotation, so it acts along the view's own axes and the result is
    // then turned.
    const AffineTransform shown = AffineTransform::scale(sx, sy)
                                      .concat(AffineTransform::rotation(angle))
                                      .concat(AffineTransform::translation(transform_.tx, transform_.ty));
    const Point anchor{bounds_.x() + anchorPoint_.x * bounds_.width(), bounds_.y() + anchorPoint_.y * bounds_.height()};
    return AffineTransform::translation(-anchor.x, -anchor.y)
        .concat(shown)
        .concat(AffineTransform::translation(center_.x, center_.y));
}

bool View::hasRunningAnimation() const {
    if (!animationsShownOnClock()) return false;
    const double now = Clock::current()->uptime();
    // Ends at the same moment as in presentationValue: at exactly the total duration the animation
    // counts as over.
    for (const auto& [key, animation] : layerAnimations_)
        if (animation.duration > 0 && now - animation.beginTime < animation.totalDuration()) return true;
    return false;
}

void View::addSublayer(const std::shared_ptr<ShapeLayer>& layer) { insertSublayerAbove(layer, nullptr); }

void View::insertSublayerBelow(const std::shared_ptr<ShapeLayer>& layer, const ShapeLayer* sibling) {
    // Taken out before the search, as the layer may already be in this list and its removal would
    // invalidate the iterator.
    layer->removeFromSuperlayer();
    auto it = std::find_if(sublayers_.begin(), sublayers_.end(), [&](const auto& l) { return l.get() == sibling; });
    // An unknown sibling puts the layer at the bottom. insertSublayerAbove puts it on top in that
    // case, which addSublayer relies on by passing null.
    sublayers_.insert(it == sublayers_.end() ? sublayers_.begin() : it, layer);
    // A raw back pointer, which removeSublayer and the destructor clear.
    layer->host_ = this;
    ScreenRefresh::request();
}

void View::insertSublayerAbove(const std::shared_ptr<ShapeLayer>& layer, const ShapeLayer* sibling) {
    layer->removeFromSuperlayer();
    auto it = std::find_if(sublayers_.begin(), sublayers_.end(), [&](const auto& l) { return l.get() == sibling; });
    sublayers_.insert(it == sublayers_.end() ? sublayers_.end() : it + 1, layer);
    layer->host_ = this;
    ScreenRefresh::request();
}

void View::removeSublayer(const ShapeLayer* layer) {
    auto it = std::find_if(sublayers_.begin(), sublayers_.end(), [&](const auto& l) { return l.get() == layer; });
    if (it == sublayers_.end()) return;
    std::shared_ptr<ShapeLayer> kept = *it; // alive until it is unhooked
    sublayers_.erase(it);
    kept->host_ = nullptr;
    ScreenRefresh::request();
}

void View::transitionWithView(const ViewPtr&, double duration, unsigned options, const std::function<void()>& animations,
                              const std::function<void(bool)>& completion) {
    animateWithDuration(duration, 0, options, animations, completion);
}

// The frame is derived, not stored: centre (50, 30), anchor point (0.5, 0.5) and size 100 by 60
// give the origin (0, 0).
Rect View::frame() const {
    const double w = bounds_.width(), h = bounds_.height();
    Rect local(center_.x - anchorPoint_.x * w, center_.y - anchorPoint_.y * h, w, h);
    if (transform_.isIdentity()) return local;
    // The transform turns about the anchor point.
    AffineTransform about = AffineTransform::translation(-center_.x, -center_.y)
                                .concat(transform_)
                                .concat(AffineTransform::translation(center_.x, center_.y));
    return about.applyToRect(local);
}

void View::setFrame(const Rect& frame) {
    sequence_.checkCalledOnValidSequence();
    // Reverses frame() for an untransformed view. The bounds origin is left alone, so a scrolled
    // view keeps its offset, and a mere move does not reach setBounds and its layout request.
    assign(center_, Point{frame.x() + anchorPoint_.x * frame.width(), frame.y() + anchorPoint_.y * frame.height()});
    if (frame.size != bounds_.size) setBounds({bounds_.origin, frame.size});
}

// Maps a point in this view's bounds to the superview: the anchor point goes to the origin, the
// transform applies there, and the result moves to the centre. The bounds origin counts, so
// changing it scrolls the content: with bounds (0, 100, 100, 50), anchor point (0.5, 0.5) and
// centre (50, 25), the point (0, 100) lands at (0, 0).
AffineTransform View::placementTransform() const {
    const Point anchor{bounds_.x() + anchorPoint_.x * bounds_.width(), bounds_.y() + anchorPoint_.y * bounds_.height()};
    return AffineTransform::translation(-anchor.x, -anchor.y)
        .concat(transform_)
        .concat(AffineTransform::translation(center_.x, center_.y));
}

void View::setBounds(const Rect& bounds) {
    sequence_.checkCalledOnValidSequence();
    // Saved before the assignment, since autoresizing works out the subviews' margins from the old
    // size.
    Size oldSize = bounds_.size;
    assign(bounds_, bounds);
    if (oldSize != bounds.size) {
        needsLayout_ = true;
        if (autoresizesSubviews_) resizeSubviews(oldSize);
    }
}

void View::resizeSubviews(Size oldSize) {
    for (const ViewPtr& subview : subviews_) subview->autoresize(oldSize, bounds_.size);
}

namespace {

// Spreads the change of the superview's length over the flexible parts of one axis, in
// proportion to their current lengths (equally when they are all zero).
void resizeAxis(double delta, bool flexLead, bool flexSize, bool flexTrail, double& lead, double& size, double trail) {
    int flexible = int(flexLead) + int(flexSize) + int(flexTrail);
    if (flexible == 0 || delta == 0) return;
    // Example: the superview grows by 50 with lead 20, size 60 and trail 20, all flexible. The
    // total is 100, so lead gains 10 and size 30; the trailing gain of 10 follows from those two
    // and is not written.
    double total = (flexLead ? lead : 0) + (flexSize ? size : 0) + (flexTrail ? trail : 0);
    auto share = [&](bool flex, double length) {
        if (!flex) return 0.0;
        return total > 0 ? delta * length / total : delta / flexible;
    };
    double leadShare = share(flexLead, lead);
    double sizeShare = share(flexSize, size);
    lead += leadShare;
    // A superview that shrinks by more than the flexible total gives a share larger than the
    // length, so the size stops at zero.
    size = std::max(0.0, size + sizeShare);
}

} // namespace

void View::autoresize(Size oldSuper, Size newSuper) {
    if (autoresizingMask_ == AutoresizingNone) return;
    Rect f = frame();
    // The trailing margins are measured against the old superview size, while the frame is still
    // the one laid out for it. setFrame below passes a changed size on to this view's own subviews
    // through setBounds.
    double left = f.x(), width = f.width(), right = oldSuper.width - f.maxX();
    double top = f.y(), height = f.height(), bottom = oldSuper.height - f.maxY();
    const unsigned m = autoresizingMask_;
    resizeAxis(newSuper.width - oldSuper.width, m & AutoresizingFlexibleLeftMargin, m & AutoresizingFlexibleWidth,
               m & AutoresizingFlexibleRightMargin, left, width, right);
    resizeAxis(newSuper.height - oldSuper.height, m & AutoresizingFlexibleTopMargin, m & AutoresizingFlexibleHeight,
               m & AutoresizingFlexibleBottomMargin, top, height, bottom);
    setFrame({left, top, width, height});
}

ColorPtr View::tintColor() const {
    // The nearest colour set on the way up wins, this view's own first.
    for (const View* v = this; v; v = v->superview_.lock().get())
        if (v->tintColor_) return v->tintColor_;
    return Appearance::tintColor();
}

Window* View::window() const {
    for (View* v = const_cast<View*>(this); v;) {
        if (Window* w = v->ownWindow()) return w;
        ViewPtr parent = v->superview_.lock();
        v = parent.get();
    }
    return nullptr;
}

void View::notifyWindowChange(View& root, Window* oldWindow, Window* newWindow, bool beforeMove) {
    // A move within one window, or between two trees outside a window, is no window change and
    // stays silent. Otherwise the hooks run from the root of the moved tree down.
    if (oldWindow == newWindow) return;
    if (beforeMove)
        root.willMoveToWindow(newWindow);
    else
        root.didMoveToWindow();
    for (const ViewPtr& subview : root.subviews_) notifyWindowChange(*subview, oldWindow, newWindow, beforeMove);
}

void View::attach(const ViewPtr& view, std::size_t index) {
    sequence_.checkCalledOnValidSequence();
    // Putting a view under itself or one of its own descendants would close a cycle in the tree,
    // so such a call does nothing.
    if (!view || view.get() == this || isDescendantOfView(view.get())) return;
    ViewPtr keep = view; // alive while it moves
    // Both windows are read before the tree changes; once the view is detached, its old one could
    // not be found by walking up.
    Window* oldWindow = view->window();
    Window* newWindow = window();
    auto move = [&] {
        view->willMoveToSuperview(this);
        notifyWindowChange(*view, oldWindow, newWindow, true);
        view->detachFromSuperview(true);
        // Clamped after the detaching, which shortens the list if the view was already here:
        // re-adding the first of three subviews asks for index 3 and gets 2.
        index = std::min(index, subviews_.size());
        subviews_.insert(subviews_.begin() + std::ptrdiff_t(index), view);
        view->superview_ = weak_from_this();
        // Subviews added while the view had no owner yet (in its constructor) got no link back to
        // it; now that it is owned they get it, so touches, conversions and its window reach up.
        auto linkUnlinked = [](View& parent, auto& self) -> void {
            for (const ViewPtr& subview : parent.subviews_) {
                if (!subview->superview_.expired()) continue;
                subview->superview_ = parent.weak_from_this();
                self(*subview, self);
            }
        };
        linkUnlinked(*view, linkUnlinked);
        // The did hooks wait until the links are in place, so window() and superview() give the
        // new answers in them.
        notifyWindowChange(*view, oldWindow, newWindow, false);
        view->didMoveToSuperview();
        didAddSubview(view.get());
        setNeedsLayout();
    };
    // move captures locals by reference, so it has to run before this function returns.
    ViewController::transitionForMove(*view, oldWindow, newWindow, move);
}

void View::addSubview(const ViewPtr& view) { attach(view, subviews_.size()); }

void View::insertSubview(const ViewPtr& view, std::size_t index) {
    // Moving a subview within the same superview counts the index without it.
    if (view && view->superview_.lock().get() == this) {
        auto it = std::find(subviews_.begin(), subviews_.end(), view);
        // A view whose superview is this one is in subviews_, so the search succeeds. Reordering
        // changes neither window nor superview, so it runs no hooks and just asks for a redraw.
        subviews_.erase(it);
        subviews_.insert(subviews_.begin() + std::ptrdiff_t(std::min(index, subviews_.size())), view);
        ScreenRefresh::request();
        return;
    }
    attach(view, index);
}

void View::insertSubviewAbove(const ViewPtr& view, const ViewPtr& sibling) {
    auto it = std::find(subviews_.begin(), subviews_.end(), sibling);
    if (it == subviews_.end()) return addSubview(view);
    std::size_t index = std::size_t(it - subviews_.begin()) + 1;
    // insertSubview counts without the view itself, so a view standing before the sibling shifts
    // the index down by one. Putting A above C in A, B, C turns index 3 into 2 and gives B, C, A.
    if (view && view->superview_.lock().get() == this && std::find(subviews_.begin(), subviews_.end(), view) < it) --index;
    insertSubview(view, index);
}

void View::insertSubviewBelow(const ViewPtr& view, const ViewPtr& sibling) {
    auto it = std::find(subviews_.begin(), subviews_.end(), sibling);
    if (it == subviews_.end()) return insertSubview(view, 0);
    std::size_t index = std::size_t(it - subviews_.begin());
    // The same correction: putting A below C in A, B, C turns index 2 into 1 and gives B, A, C.
    if (view && view->superview_.lock().get() == this && std::find(subviews_.begin(), subviews_.end(), view) < it) --index;
    insertSubview(view, index);
}

void View::detachFromSuperview(bool forMove) {
    ViewPtr parent = superview_.lock();
    if (!parent) return;
    // The superview's list may hold the last owning pointer, so this one keeps the view alive past
    // the erase.
    ViewPtr keep = shared_from_this();
    // The superview is told while the view is still among its subviews.
    parent->willRemoveSubview(this);
    auto& siblings = parent->subviews_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), keep), siblings.end());
    superview_.reset();
    parent->setNeedsLayout();
}

void View::removeFromSuperview() {
    sequence_.checkCalledOnValidSequence();
    ViewPtr parent = superview_.lock();
    if (!parent) return;
    ViewPtr keep = shared_from_this();
    // Read while the view is still linked, for the window hooks on both sides of the detaching.
    Window* oldWindow = window();
    auto move = [&] {
        willMoveToSuperview(nullptr);
        notifyWindowChange(*this, oldWindow, nullptr, true);
        detachFromSuperview(false);
        notifyWindowChange(*this, oldWindow, nullptr, false);
        didMoveToSuperview();
    };
    ViewController::transitionForMove(*this, oldWindow, nullptr, move);
}

void View::bringSubviewToFront(const ViewPtr& view) {
    sequence_.checkCalledOnValidSequence();
    auto it = std::find(subviews_.begin(), subviews_.end(), view);
    if (it == subviews_.end()) return;
    // The rotation keeps the order of the others: bringing B forward in A, B, C, D gives A, C, D,
    // B.
    std::rotate(it, it + 1, subviews_.end());
    ScreenRefresh::request();
}

void View::sendSubviewToBack(const ViewPtr& view) {
    sequence_.checkCalledOnValidSequence();
    auto it = std::find(subviews_.begin(), subviews_.end(), view);
    if (it == subviews_.end()) return;
    // The reverse: sending C back in A, B, C, D gives C, A, B, D.
    std::rotate(subviews_.begin(), it, it + 1);
    ScreenRefresh::request();
}

bool View::isDescendantOfView(const View* view) const {
    // A view counts as its own descendant, which endEditing relies on when the view itself is the
    // first responder.
    for (const View* v = this; v; v = v->superview_.lock().get())
        if (v == view) return true;
    return false;
}

ViewPtr View::viewWithTag(long tag) {
    // Depth first, this view before its subviews, so the first match in tree order wins.
    if (this->tag() == tag) return shared_from_this();
    for (const ViewPtr& subview : subviews_)
        if (ViewPtr found = subview->viewWithTag(tag)) return found;
    return nullptr;
}

void View::layoutIfNeeded() {
    sequence_.checkCalledOnValidSequence();
    if (needsLayout_) {
        // Cleared before the layout runs, so a request made during it survives for the next call.
        needsLayout_ = false;
        std::shared_ptr<ViewController> controller = viewController();
        if (controller) controller->viewWillLayoutSubviews();
        layoutSubviews();
        if (controller) controller->viewDidLayoutSubviews();
    }
    // Copy: layout may change the subviews.
    std::vector<ViewPtr> children = subviews_;
    // Runs even if this view needed no layout, since a subview may be due on its own.
    for (const ViewPtr& subview : children) subview->layoutIfNeeded();
}

void View::sizeToFit() {
    Size fitted = sizeThatFits(bounds_.size);
    // The origin is kept, so a change of size moves the centre.
    Rect f = frame();
    setFrame({f.origin, fitted});
}

Point View::toSuperview(Point p) const { return placementTransform().apply(p); }

Point View::fromSuperview(Point p) const { return placementTransform().inverted().apply(p); }

EdgeInsets View::safeAreaInsets() const {
    Window* win = window();
    if (!win) return {};
    const EdgeInsets& window = win->safeAreaInsets();
    const Rect shown = convertRectToView(bounds_, nullptr);
    const Size size = win->bounds().size;
    // The part of the window's inset that reaches into the view. A top inset of 40 over a view
    // starting at y = 10 leaves 30; a view starting at 60 gets 0, and one at 0 that is 20 high
    // gets 20, its whole height.
    auto overlap = [](double inset, double distance, double length) { return std::clamp(inset - distance, 0.0, length); };
    return {overlap(window.top, shown.minY(), shown.height()), overlap(window.left, shown.minX(), shown.width()),
            overlap(window.bottom, size.height - shown.maxY(), shown.height()),
            overlap(window.right, size.width - shown.maxX(), shown.width())};
}

Point View::convertPointToView(Point point, const View* view) const {
    // Up to the root (window coordinates), then down to the other view.
    for (const View* v = this; v; v = v->superview_.lock().get()) {
        if (v == view) return point;
        // The root's own placement is left out: the shared coordinates are those of the root's
        // bounds, also when the root is not a window.
        if (v->superview_.expired()) break;
        point = v->toSuperview(point);
    }
    // Passing null ends the exchange between the two methods, as convertPointFromView calls back
    // just for a view that is not null.
    return view ? view->convertPointFromView(point, nullptr) : point;
}

Point View::convertPointFromView(Point point, const View* view) const {
    if (view) point = view->convertPointToView(point, nullptr);
    std::vector<const View*> chain;
    // The chain is gathered upwards and applied from the top down, without the root, as in
    // convertPointToView.
    for (const View* v = this; v && !v->superview_.expired(); v = v->superview_.lock().get()) chain.push_back(v);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) point = (*it)->fromSuperview(point);
    return point;
}

Rect View::convertRectToView(const Rect& rect, const View* view) const {
    Point a = convertPointToView({rect.minX(), rect.minY()}, view);
    Point b = convertPointToView({rect.maxX(), rect.maxY()}, view);
    // A mirroring transform can swap the corners; min and abs keep the origin at the top left and
    // the size positive.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

Rect View::convertRectFromView(const Rect& rect, const View* view) const {
    Point a = convertPointFromView({rect.minX(), rect.minY()}, view);
    Point b = convertPointFromView({rect.maxX(), rect.maxY()}, view);
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

ViewPtr View::hitTest(Point point) {
    if (hidden_ || !userInteractionEnabled_ || alpha_ < 0.01 || !pointInside(point)) return nullptr;
    // Later subviews lie on top, so the search runs backwards. A point outside this view was
    // turned away above, so a subview is not hit where it sticks out.
    for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it)
        if (ViewPtr hit = (*it)->hitTest((*it)->fromSuperview(point))) return hit;
    return shared_from_this();
}

bool View::becomeFirstResponder() {
    Window* w = window();
    return w && w->setFirstResponder(shared_from_this());
}

bool View::resignFirstResponder() {
    Window* w = window();
    // A view that is not the first responder leaves the current one in place.
    if (!w || w->firstResponder().get() != this) return false;
    return w->setFirstResponder(nullptr);
}

bool View::endEditing(bool) {
    Window* w = window();
    auto responder = w ? w->firstResponder() : nullptr;
    // True when the responder was this view or lay inside it and gave up its role.
    return responder && responder->isDescendantOfView(this) && responder->resignFirstResponder();
}

bool View::isFirstResponder() const {
    Window* w = window();
    return w && w->firstResponder().get() == this;
}

void View::touchesBegan(const std::vector<Touch>& touches) {
    // Touches not handled by an override climb from superview to superview.
    if (ViewPtr parent = superview()) parent->touchesBegan(touches);
}
void View::touchesMoved(const std::vector<Touch>& touches) {
    if (ViewPtr parent = superview()) parent->touchesMoved(touches);
}
void View::touchesEnded(const std::vector<Touch>& touches) {
    // A tap nothing below took goes to this view's tap recognizers, then on up the tree.
    if (!touches.empty())
        for (const auto& recognizer : gestureRecognizers_) {
            const Point location = touches.front().locationInView(*this);
            // The first recognizer to take the tap ends the search, and the superview is not told.
            // simulateTap instead offers the tap to every recognizer and counts those that take
            // it.
            if (recognizer->kind() == GestureKind::Tap && recognizer->receivesTouchAt(location) &&
                recognizer->recognizeTaps(location, static_cast<unsigned>(std::max(1, touches.front().tapCount)), true))
                return;
        }
    if (ViewPtr parent = superview()) parent->touchesEnded(touches);
}
void View::touchesCancelled(const std::vector<Touch>& touches) {
    if (ViewPtr parent = superview()) parent->touchesCancelled(touches);
}

namespace {

// animationsOnClock makes animations take real time, with end timers and delayed completions;
// animationsDrawnOnClock just lets their progress show. animationsShownOnClock is true for either.
std::atomic<bool> animationsOnClock{false};
std::atomic<bool> animationsDrawnOnClock{false};
// The duration of the animation block being run, for the animations it starts (main thread only).
std::vector<double> animationBlockDurations;

void animationsOffForTesting() {
    animationsOnClock = false;
    animationsDrawnOnClock = false;
}
// Registered during static initialization, so a reset can put both flags back to off.
[[maybe_unused]] const bool animationResetRegistered = ResetRegistry::add(&animationsOffForTesting);

} // namespace

std::optional<double> View::currentAnimationDuration() {
    // Blocks can nest, so the durations form a stack and the innermost one counts.
    if (animationBlockDurations.empty()) return std::nullopt;
    return animationBlockDurations.back();
}

void View::setAnimationsRunOnClock(bool value) { animationsOnClock = value; }
bool View::animationsRunOnClock() { return animationsOnClock; }
void View::setAnimationsShownOnClock(bool value) { animationsDrawnOnClock = value; }
bool View::animationsShownOnClock() { return animationsOnClock || animationsDrawnOnClock; }

void View::animateWithDuration(double duration, const std::function<void()>& animations,
                               const std::function<void(bool)>& completion) {
    animateWithDuration(duration, 0, 0, animations, completion);
}

void View::animateWithDuration(double duration, double delay, unsigned, const std::function<void()>& animations,
                               const std::function<void(bool)>& completion) {
    const double total = std::max(0.0, duration) + std::max(0.0, delay);
    AnimationTransaction::animationBegan(total);
    // The delay is left out here: a block of 0.3 seconds delayed by 0.1 gives 0.3 to the
    // animations it starts, while its completion waits 0.4.
    animationBlockDurations.push_back(std::max(0.0, duration));
    if (animations) animations();
    animationBlockDurations.pop_back();
    if (!completion) return;
    // Off the clock, or with no time to pass, the completion runs inside this call; otherwise the
    // main run loop calls it later.
    if (!animationsOnClock || total <= 0) return completion(true);
    RunLoop::main().schedule(total, [completion] { completion(true); });
}

} // namespace platform

namespace platform {

void View::addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer) {
    if (!recognizer) return;
    // A recognizer belongs to one view at a time. It is then taken out of this view too, so a
    // second add moves it to the end of the list instead of entering it twice.
    if (auto old = recognizer->view(); old && old.get() != this) old->removeGestureRecognizer(recognizer.get());
    removeGestureRecognizer(recognizer.get());
    gestureRecognizers_.push_back(recognizer);
    // Set last, since the removals above clear it.
    recognizer->setView(weak_from_this());
}

void View::removeGestureRecognizer(const GestureRecognizer* recognizer) {
    std::erase_if(gestureRecognizers_, [recognizer](const auto& held) {
        if (held.get() != recognizer) return false;
        held->setView({});
        return true;
    });
}

int View::simulateTap(Point location, unsigned taps) {
    // A copy: an action may move recognizers.
    const auto recognizers = gestureRecognizers_;
    int recognized = 0;
    for (const auto& recognizer : recognizers)
        if (recognizer->receivesTouchAt(location) && recognizer->recognizeTaps(location, taps)) ++recognized;
    return recognized;
}

int View::simulateSwipe(Point location, unsigned direction) {
    const auto recognizers = gestureRecognizers_;
    // A finger's stroke from the location, as far as a swipe must go that way.
    const Point from = convertPointToView(location, nullptr);
    const double reach = GestureRecognizer::kSwipeMinimumDistance;
    // Gives the stroke along one axis: with just the left bit set, x falls by the reach and y
    // stays. If both bits of an axis are set, the forward one wins.
    const auto towards = [direction, reach](unsigned forward, unsigned back) {
        return direction & forward ? reach : direction & back ? -reach : 0.0;
    };
    const Point to{from.x + towards(SwipeDirectionRight, SwipeDirectionLeft),
                   from.y + towards(SwipeDirectionDown, SwipeDirectionUp)};
    int recognized = 0;
    for (const auto& recognizer : recognizers) {
        if (recognizer->kind() != GestureKind::Swipe || !recognizer->receivesTouchAt(location)) continue;
        recognizer->touchBegan(from);
        recognizer->touchMoved(to);
        // Asked before touchEnded, while the stroke is still in progress.
        if (recognizer->ownsTouch()) ++recognized;
        recognizer->touchEnded(to);
    }
    return recognized;
}

} // namespace platform
