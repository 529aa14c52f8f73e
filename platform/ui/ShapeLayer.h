#pragma once

#include "platform/ui/BasicAnimation.h"
#include "platform/ui/BezierPath.h"
#include "platform/ui/Color.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// A layer that fills a path; views use it as their mask. Animations finish at once unless the
// layer's speed is 0 (an interactive transition holds it), in which case the layer shows each
// animation's start and the completions of its transactions wait until the speed is set again.
class ShapeLayer : public std::enable_shared_from_this<ShapeLayer> {
public:
    enum class FillRule { NonZero, EvenOdd };

    const Rect& frame() const { return frame_; }
    void setFrame(const Rect& frame) { frame_ = frame; }
    const std::optional<BezierPath>& path() const { return path_; }
    void setPath(std::optional<BezierPath> path) { path_ = std::move(path); }
    FillRule fillRule() const { return fillRule_; }
    void setFillRule(FillRule rule) { fillRule_ = rule; }
    const ColorPtr& fillColor() const { return fillColor_; }
    void setFillColor(ColorPtr color) { fillColor_ = std::move(color); }
    const ColorPtr& strokeColor() const { return strokeColor_; }
    void setStrokeColor(ColorPtr color) { strokeColor_ = std::move(color); }
    double lineWidth() const { return lineWidth_; }
    void setLineWidth(double width) { lineWidth_ = width; }

    double speed() const { return speed_; }
    // A speed other than 0 lets held animations finish and runs their transactions' completions.
    void setSpeed(double speed);

    // Adds (or replaces) the animation under key; inside a transaction it joins it.
    void addAnimation(const BasicAnimation& animation, const std::string& key);
    const BasicAnimation* animationForKey(const std::string& key) const;
    void removeAnimationForKey(const std::string& key);
    void removeAllAnimations();
    std::vector<std::string> animationKeys() const;

    // The path the screen shows now: the end of a "path" animation kept after completion, its
    // start while the layer is held, else the layer's own path.
    std::optional<BezierPath> presentationPath() const;

    // For the transaction: a completion to run when this held layer is let go.
    void addPendingCompletion(std::function<void()> completion);

private:
    Rect frame_;
    std::optional<BezierPath> path_;
    FillRule fillRule_ = FillRule::NonZero;
    ColorPtr fillColor_;
    ColorPtr strokeColor_;
    double lineWidth_ = 1;
    double speed_ = 1;
    std::map<std::string, BasicAnimation> animations_;
    std::vector<std::function<void()>> pendingCompletions_;
};

} // namespace platform
