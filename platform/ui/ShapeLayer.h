#pragma once

#include "platform/foundation/SequenceChecker.h"
#include "platform/ui/BasicAnimation.h"
#include "platform/ui/BezierPath.h"
#include "platform/ui/Color.h"
#include "platform/ui/ScreenRefresh.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

typedef struct _cairo cairo_t;

namespace platform {

class Timer;
class View;

// A layer that fills and strokes a path: a view's mask, or a sublayer drawn under the view's
// subviews. Its geometry is its bounds about its position (the anchor in the middle). Off the
// clock animations show their end at once; while View::animationsShownOnClock the presentation
// values follow each animation's timing on the clock, and while View::animationsRunOnClock an
// animation with a didStop
// ends on the main run loop after its duration (off the clock: at the next turn). While the
// layer's speed is 0 (an interactive transition holds it) it shows each animation's start and
// the completions of its transactions wait until the speed is set again. Main thread only.
class ShapeLayer : public std::enable_shared_from_this<ShapeLayer> {
public:
    enum class FillRule { NonZero, EvenOdd };

    ShapeLayer() = default;
    virtual ~ShapeLayer();
    ShapeLayer(const ShapeLayer&) = delete;
    ShapeLayer& operator=(const ShapeLayer&) = delete;

    Rect frame() const;
    void setFrame(const Rect& frame);
    const Rect& bounds() const { return bounds_; }
    void setBounds(const Rect& bounds) {
        bounds_ = bounds;
        ScreenRefresh::request();
    }
    Point position() const { return position_; }
    void setPosition(Point position) {
        position_ = position;
        ScreenRefresh::request();
    }
    double opacity() const { return opacity_; }
    void setOpacity(double opacity) {
        opacity_ = opacity;
        ScreenRefresh::request();
    }
    double contentsScale() const { return contentsScale_; }
    void setContentsScale(double scale) {
        contentsScale_ = scale;
        ScreenRefresh::request();
    }
    const std::optional<BezierPath>& path() const { return path_; }
    void setPath(std::optional<BezierPath> path) {
        path_ = std::move(path);
        ScreenRefresh::request();
    }
    FillRule fillRule() const { return fillRule_; }
    void setFillRule(FillRule rule) {
        fillRule_ = rule;
        ScreenRefresh::request();
    }
    const ColorPtr& fillColor() const { return fillColor_; }
    void setFillColor(ColorPtr color) {
        fillColor_ = std::move(color);
        ScreenRefresh::request();
    }
    const ColorPtr& strokeColor() const { return strokeColor_; }
    void setStrokeColor(ColorPtr color) {
        strokeColor_ = std::move(color);
        ScreenRefresh::request();
    }
    double lineWidth() const { return lineWidth_; }
    void setLineWidth(double width) {
        lineWidth_ = width;
        ScreenRefresh::request();
    }
    // Keys whose changes never animate implicitly (implicit animations are not modelled; the
    // set is kept for callers that state it).
    void setNullActions(std::set<std::string> keys) { nullActions_ = std::move(keys); }
    const std::set<std::string>& nullActions() const { return nullActions_; }

    double speed() const { return speed_; }
    // A speed other than 0 lets held animations finish and runs their transactions' completions.
    void setSpeed(double speed);

    // Adds (or replaces) the animation under key; inside a transaction it joins it. A replaced
    // or removed animation tells its didStop it did not finish.
    void addAnimation(const BasicAnimation& animation, const std::string& key);
    const BasicAnimation* animationForKey(const std::string& key) const;
    void removeAnimationForKey(const std::string& key);
    void removeAllAnimations();
    std::vector<std::string> animationKeys() const;

    // What the screen shows now: the animations' values at this moment, else the layer's own.
    // A "position" animation moves the layer between the middles of its two rectangles.
    std::optional<BezierPath> presentationPath() const;
    Rect presentationBounds() const;
    double presentationOpacity() const;
    Point presentationPosition() const;
    Rect presentationFrame() const;
    // Whether an animation of the layer is under way now, so that the next frame shows it further on.
    bool isAnimating() const;

    // As a sublayer of a view (View::addSublayer): the view, or null.
    View* superlayerView() const { return host_; }
    void removeFromSuperlayer();
    // Fills and strokes the presented path at the presented geometry, in the host's bounds.
    void draw(cairo_t* cr) const;

    // For the transaction: a completion to run when this held layer is let go.
    void addPendingCompletion(std::function<void()> completion);

private:
    friend class View;
    // How far the animation has come (0 to 1 after its timing curve); none once it has ended
    // and was removed on completion.
    std::optional<double> progress(const BasicAnimation& animation) const;
    const BasicAnimation* animationForKeyPath(const std::string& keyPath) const;
    void stopAnimation(const std::string& key, bool finished);

    SequenceChecker sequence_;
    Rect bounds_;
    Point position_;
    double opacity_ = 1;
    double contentsScale_ = 1;
    std::optional<BezierPath> path_;
    FillRule fillRule_ = FillRule::NonZero;
    ColorPtr fillColor_;
    ColorPtr strokeColor_;
    double lineWidth_ = 1;
    double speed_ = 1;
    std::set<std::string> nullActions_;
    std::map<std::string, BasicAnimation> animations_;
    std::map<std::string, std::shared_ptr<Timer>> animationEnds_;
    std::vector<std::function<void()>> pendingCompletions_;
    View* host_ = nullptr;
};

} // namespace platform
