/*
 * Draws a vector path through cairo and animates its path, bounds, opacity and position.
 * Animations leave the layer's own values alone: each presentation method looks up the animation
 * for its key path, asks progress() how far it has come and mixes its two ends, so draw() works
 * out the picture anew from the clock. Ends are a separate matter: addAnimation schedules one on
 * the main run loop when a didStop waits for it, and stopAnimation makes that call. A speed of 0
 * holds animations at their start.
 */
#include "platform/ui/ShapeLayer.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/AnimationTransaction.h"
#include "platform/ui/TimingCurve.h"
#include "platform/ui/View.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

double lerpShapeValue(double from, double to, double t) { return from + (to - from) * t; }

Rect lerpShapeRect(const Rect& from, const Rect& to, double t) {
    return {lerpShapeValue(from.x(), to.x(), t), lerpShapeValue(from.y(), to.y(), t), lerpShapeValue(from.width(), to.width(), t),
            lerpShapeValue(from.height(), to.height(), t)};
}

// Paths of the same shape (an oval to an oval) move point by point; others jump at the end.
BezierPath lerpShapePath(const BezierPath& from, const BezierPath& to, double t) {
    const auto& a = from.elements();
    const auto& b = to.elements();
    bool same = a.size() == b.size();
    for (std::size_t i = 0; same && i < a.size(); ++i) same = a[i].type == b[i].type;
    if (!same) return t < 1 ? from : to;
    BezierPath path;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Elements carry three points whatever their type; all are mixed, and the switch passes on
        // those the type uses.
        Point p[3];
        for (int k = 0; k < 3; ++k)
            p[k] = {lerpShapeValue(a[i].points[k].x, b[i].points[k].x, t), lerpShapeValue(a[i].points[k].y, b[i].points[k].y, t)};
        switch (a[i].type) {
        case BezierPath::ElementType::MoveTo: path.moveTo(p[0]); break;
        case BezierPath::ElementType::LineTo: path.addLineTo(p[0]); break;
        case BezierPath::ElementType::QuadCurveTo: path.addQuadCurveTo(p[0], p[1]); break;
        case BezierPath::ElementType::CurveTo: path.addCurveTo(p[0], p[1], p[2]); break;
        case BezierPath::ElementType::Close: path.closePath(); break;
        }
    }
    return path;
}

} // namespace

ShapeLayer::~ShapeLayer() {
    // The ends still scheduled are cancelled without calling didStop.
    for (auto& [key, end] : animationEnds_) end->cancel();
}

Rect ShapeLayer::frame() const {
    return {position_.x - bounds_.width() / 2, position_.y - bounds_.height() / 2, bounds_.width(), bounds_.height()};
}

void ShapeLayer::setFrame(const Rect& frame) {
    // Only the size comes from the frame; the bounds keep their origin, and the position is the
    // centre. A frame at (10, 20) of 100 by 50 gives position (60, 45).
    bounds_ = Rect(bounds_.x(), bounds_.y(), frame.width(), frame.height());
    position_ = {frame.midX(), frame.midY()};
    ScreenRefresh::request();
}

void ShapeLayer::setSpeed(double speed) {
    speed_ = speed;
    ScreenRefresh::request();
    if (speed_ == 0 || pendingCompletions_.empty()) return;
    // Held animations now run to their end at once.
    for (auto it = animations_.begin(); it != animations_.end();) {
        if (it->second.removedOnCompletion)
            it = animations_.erase(it);
        else
            ++it;
    }
    // Moved out before the calls, so a completion that adds another or sets the speed again does
    // not change the list being walked.
    auto completions = std::move(pendingCompletions_);
    pendingCompletions_.clear();
    for (auto& completion : completions) completion();
}

void ShapeLayer::addAnimation(const BasicAnimation& animation, const std::string& key) {
    sequence_.checkCalledOnValidSequence();
    // An animation already under this key is stopped as unfinished, and its scheduled end
    // cancelled, so that end cannot later stop the new one.
    stopAnimation(key, false);
    BasicAnimation added = animation;
    added.beginTime = Clock::current()->uptime();
    const bool reports = static_cast<bool>(added.didStop);
    animations_.insert_or_assign(key, std::move(added));
    ScreenRefresh::request();
    AnimationTransaction::layerAddedAnimation(shared_from_this());
    // A repeat count below 1 counts as one run: 0.5 seconds repeated 3 times lasts 1.5, repeated 0
    // times 0.5. Off the clock the length is 0, but the end is still scheduled.
    const double length = View::animationsRunOnClock() ? animation.duration * std::max(1.0, animation.repeatCount) : 0;
    // An endless repeat has no end to schedule and holds up no transaction; its didStop is called
    // when it is removed or replaced.
    if (!std::isfinite(length)) return;
    // An open transaction's completion waits for this animation as for a view's.
    AnimationTransaction::animationBegan(length);
    if (!reports) return;
    // Held weakly, so that a pending end does not keep the layer alive.
    std::weak_ptr<ShapeLayer> weak = weak_from_this();
    animationEnds_[key] = RunLoop::main().schedule(std::max(0.0, length), [weak, key] {
        if (auto layer = weak.lock()) {
            // Dropped first, or stopAnimation would find this entry and cancel the very task that
            // is running.
            layer->animationEnds_.erase(key);
            layer->stopAnimation(key, true);
        }
    });
}

void ShapeLayer::stopAnimation(const std::string& key, bool finished) {
    if (auto end = animationEnds_.find(key); end != animationEnds_.end()) {
        end->second->cancel();
        animationEnds_.erase(end);
    }
    auto it = animations_.find(key);
    if (it == animations_.end()) return;
    auto didStop = it->second.didStop;
    ScreenRefresh::request();
    // A finished animation that is not removed on completion stays, so that it can go on showing
    // its end. Its callback is cleared, so a later removal does not report a second time.
    if (!finished || it->second.removedOnCompletion)
        animations_.erase(it);
    else
        it->second.didStop = nullptr;
    // Called last, from a copy, so a callback that adds or removes animations finds both maps up
    // to date. The key must not be read by now: from removeAllAnimations it refers into the entry
    // just erased.
    if (didStop) didStop(finished);
}

// The result points into the map and holds only until that animation is stopped or replaced; null
// when the key is unknown.
const BasicAnimation* ShapeLayer::animationForKey(const std::string& key) const {
    auto it = animations_.find(key);
    return it == animations_.end() ? nullptr : &it->second;
}

void ShapeLayer::removeAnimationForKey(const std::string& key) { stopAnimation(key, false); }

// Each round takes the first entry afresh, as a didStop called in between may change the map and
// invalidate a kept iterator.
void ShapeLayer::removeAllAnimations() {
    while (!animations_.empty()) stopAnimation(animations_.begin()->first, false);
}

std::vector<std::string> ShapeLayer::animationKeys() const {
    std::vector<std::string> keys;
    for (const auto& [key, animation] : animations_) keys.push_back(key);
    return keys;
}

// No value means the animation no longer shows and the caller uses the layer's own value; one that
// is over but kept by fillForwards stays at 1.
std::optional<double> ShapeLayer::progress(const BasicAnimation& animation) const {
    if (speed_ == 0) return 0.0;
    const bool kept = animation.fillForwards && !animation.removedOnCompletion;
    if (!View::animationsShownOnClock()) return kept ? std::optional<double>(1.0) : std::nullopt;
    const double elapsed = Clock::current()->uptime() - animation.beginTime;
    const double length = animation.duration * std::max(1.0, animation.repeatCount);
    if (elapsed >= length || animation.duration <= 0) return kept ? std::optional<double>(1.0) : std::nullopt;
    // The remainder starts each repeat anew: with a duration of 2 repeated 3 times, 5 seconds in
    // leaves 1, a fraction of 0.5. The timing curve is applied to each run, not to the whole
    // length.
    const double fraction = std::fmod(std::max(0.0, elapsed), animation.duration) / animation.duration;
    return timingCurveProgress(animation.timing, fraction);
}

const BasicAnimation* ShapeLayer::animationForKeyPath(const std::string& keyPath) const {
    // Several animations may share a key path under different keys; the first in the map's order
    // is shown.
    for (const auto& [key, animation] : animations_)
        if (animation.keyPath == keyPath) return &animation;
    return nullptr;
}

std::optional<BezierPath> ShapeLayer::presentationPath() const {
    const BasicAnimation* animation = animationForKeyPath("path");
    if (!animation) return path_;
    auto t = progress(*animation);
    if (!t) return path_;
    // An end the animation leaves out is the layer's own path.
    const auto& from = animation->fromPath ? animation->fromPath : path_;
    const auto& to = animation->toPath ? animation->toPath : path_;
    if (*t <= 0) return from;
    // With either end still missing there is nothing to mix, so the target shows at once.
    if (*t >= 1 || !from || !to) return to;
    return lerpShapePath(*from, *to, *t);
}

Rect ShapeLayer::presentationBounds() const {
    const BasicAnimation* animation = animationForKeyPath("bounds");
    if (!animation) return bounds_;
    auto t = progress(*animation);
    if (!t) return bounds_;
    return lerpShapeRect(animation->fromRect.value_or(bounds_), animation->toRect.value_or(bounds_), *t);
}

double ShapeLayer::presentationOpacity() const {
    const BasicAnimation* animation = animationForKeyPath("opacity");
    if (!animation) return opacity_;
    auto t = progress(*animation);
    if (!t) return opacity_;
    return lerpShapeValue(animation->fromValue.value_or(opacity_), animation->toValue.value_or(opacity_), *t);
}

Point ShapeLayer::presentationPosition() const {
    const BasicAnimation* animation = animationForKeyPath("position");
    if (!animation) return position_;
    auto t = progress(*animation);
    if (!t) return position_;
    // A position animation gives its ends as rectangles and moves between their centres: from (0,
    // 0) sized 10 by 10 to (20, 0) sized 30 by 10 is halfway at (20, 5).
    const Rect from = animation->fromRect.value_or(frame());
    const Rect to = animation->toRect.value_or(frame());
    return {lerpShapeValue(from.midX(), to.midX(), *t), lerpShapeValue(from.midY(), to.midY(), *t)};
}

Rect ShapeLayer::presentationFrame() const {
    const Point position = presentationPosition();
    const Rect shown = presentationBounds();
    return {position.x - shown.width() / 2, position.y - shown.height() / 2, shown.width(), shown.height()};
}

bool ShapeLayer::isAnimating() const {
    if (!View::animationsShownOnClock() || speed_ == 0) return false;
    const double now = Clock::current()->uptime();
    for (const auto& [key, animation] : animations_) {
        // An endless repeat has an infinite length, so it counts as animating for as long as it is
        // in the map and the speed is not 0.
        const double length = animation.duration * std::max(1.0, animation.repeatCount);
        if (animation.duration > 0 && now - animation.beginTime < length) return true;
    }
    return false;
}

void ShapeLayer::removeFromSuperlayer() {
    if (host_) host_->removeSublayer(this);
}

void ShapeLayer::draw(cairo_t* cr) const {
    const double opacity = presentationOpacity();
    auto path = presentationPath();
    if (!path || opacity <= 0) return;
    const Rect shown = presentationBounds();
    const Point position = presentationPosition();
    cairo_save(cr);
    // Brings the centre of the bounds to the position, taking off the bounds' origin: position
    // (60, 45) with bounds of 100 by 50 at (0, 0) shifts by (10, 20). The path itself is not
    // scaled to the bounds.
    cairo_translate(cr, position.x - shown.width() / 2 - shown.x(), position.y - shown.height() / 2 - shown.y());
    // Fill and stroke are painted into a group and faded together; faded one by one, the fill
    // would show through the inner half of the stroke.
    cairo_push_group(cr);
    double r, g, b, a;
    path->addToCairo(cr);
    if (fillColor_ && fillColor_->getRed(&r, &g, &b, &a) && a > 0) {
        cairo_set_source_rgba(cr, r, g, b, a);
        cairo_set_fill_rule(cr, fillRule_ == FillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
        // Keeps the path for the stroke, which a plain fill would clear.
        cairo_fill_preserve(cr);
    }
    if (strokeColor_ && lineWidth_ > 0 && strokeColor_->getRed(&r, &g, &b, &a) && a > 0) {
        cairo_set_source_rgba(cr, r, g, b, a);
        cairo_set_line_width(cr, lineWidth_);
        cairo_stroke_preserve(cr);
    }
    // The current path is not covered by cairo_save and cairo_restore; left here, it would join
    // whatever is drawn next.
    cairo_new_path(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, opacity);
    cairo_restore(cr);
}

// Held until setSpeed is given a speed other than 0, which runs them in the order they were added.
void ShapeLayer::addPendingCompletion(std::function<void()> completion) { pendingCompletions_.push_back(std::move(completion)); }

} // namespace platform
