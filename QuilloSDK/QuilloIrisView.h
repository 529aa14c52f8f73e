#pragma once

#include "VQQuillo/VQMainQueue.h"
#include "platform/ui/BezierPath.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <string>

namespace platform {
class ShapeLayer;
}

// Reveals its content through a circle that grows from the centre point until it covers the
// screen, and hides it by shrinking the circle back. Hidden until an opening; unmasked once
// open. Main thread only.
class VQ_EXPORT QuilloIrisView : public platform::View {
public:
    using Handler = std::function<void()>;

    explicit QuilloIrisView(const platform::ViewPtr& contentView);
    std::string className() const override { return "QuilloIrisView"; }

    // A second opening while one runs is ignored with its handler.
    void openWithDuration(double duration, Handler completion);
    // Ignored (handler too) while hidden or already closing.
    void closeWithDuration(double duration, Handler completion);
    void animateToMaskPath(const platform::BezierPath& path, const std::string& name, bool usePresentationLayer, double duration);
    void animationDidStop(const std::string& name, bool finished);

    // 1.05 times the distance from the centre point to the farthest corner of the screen.
    double requiredRadius() const;
    static platform::BezierPath bezierPathAtPoint(platform::Point point, float radius);

    platform::Point centerPoint() const { return centerPoint_; }
    void setCenterPoint(platform::Point point) { centerPoint_ = point; }
    const std::shared_ptr<platform::ShapeLayer>& maskLayer() const { return maskLayer_; }
    bool hasOpenHandler() const { return static_cast<bool>(openHandler_); }

private:
    std::shared_ptr<platform::ShapeLayer> maskLayer_;
    Handler openHandler_;
    Handler closeHandler_;
    platform::Point centerPoint_;
};
