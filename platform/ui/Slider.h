#pragma once

#include "platform/ui/Control.h"
#include "platform/ui/Image.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

// A horizontal slider over 0 to 1: a track tinted left and right of the thumb, and the thumb's
// image (a white disc without one). A finger's drag, or the driver's, moves the thumb; continuous:
// each move of a drag sends value-changed; the
// drag's end sends touch-up inside or outside, or touch-cancel. A disabled slider ignores
// drags. Main thread only.
class Slider : public Control {
public:
    static constexpr double kHeight = 31;

    explicit Slider(Rect frame = {});
    std::string className() const override { return "UISlider"; }

    float value() const { return value_; }
    // Clamped to 0 to 1; sends nothing.
    void setValue(float value, bool animated = false);
    bool isContinuous() const { return continuous_; }
    void setContinuous(bool continuous) { continuous_ = continuous; }
    const ColorPtr& minimumTrackTintColor() const { return minimumTrackTintColor_; }
    void setMinimumTrackTintColor(ColorPtr color);
    const ColorPtr& maximumTrackTintColor() const { return maximumTrackTintColor_; }
    void setMaximumTrackTintColor(ColorPtr color);
    std::shared_ptr<const Image> thumbImageForState(unsigned state) const;
    void setThumbImage(std::shared_ptr<const Image> image, unsigned state);

    Size sizeThatFits(Size size) const override { return {size.width, kHeight}; }
    Size intrinsicContentSize() const { return {-1, kHeight}; }

    // The user's drag, for tests and the driver: begin, moves to values, then up or cancel.
    // Each answers whether the slider took it (an enabled slider in a drag).
    bool beginDrag();
    bool dragTo(float value);
    bool endDrag(bool inside = true);
    bool cancelDrag();
    bool isTracking() const { return tracking_; }
    // A finger on the slider puts the thumb under it and drags it from there.
    void touchesBegan(const std::vector<Touch>& touches) override;
    void touchesMoved(const std::vector<Touch>& touches) override;
    void touchesEnded(const std::vector<Touch>& touches) override;
    void touchesCancelled(const std::vector<Touch>& touches) override;

    void drawRect(cairo_t* cr, const Rect& rect) override;
    std::string dumpState() const override;

private:
    // The thumb's travel: its centre's leftmost and rightmost x in the bounds.
    std::pair<double, double> thumbTravel() const;
    float valueAt(const std::vector<Touch>& touches) const;

    float value_ = 0;
    bool continuous_ = true;
    bool tracking_ = false;
    ColorPtr minimumTrackTintColor_;
    ColorPtr maximumTrackTintColor_;
    std::map<unsigned, std::shared_ptr<const Image>> thumbImages_;
};

} // namespace platform
