#pragma once

#include "platform/foundation/Archivable.h"
#include "platform/ui/Button.h"

#include <optional>
#include <string>
#include <vector>

// A push button that draws its own face: a rounded rectangle filled with a vertical gradient
// (one for the normal look, one while held), outlined by a stroke snapped to whole pixels.
// Thirteen presets set the gradients and title colours. Archives keep the button, both colour
// lists and both location lists. Main thread only.
class VQGradientButton : public platform::Button, public platform::Archivable {
public:
    struct Gradient {
        std::vector<platform::ColorPtr> colors;
        std::vector<float> locations;
    };
    // Where the outline's coordinates land on whole pixels.
    struct StrokeGeometry {
        double resolution = 1; // R
        double width = 0;      // s
        double offset = 0;     // a
        double snap(double v) const;
    };
    enum class Preset {
        Alert,
        RedDelete,
        White,
        Black,
        Gray,
        LightGray,
        WhiteTransparent,
        WhiteActionSheet,
        BlackActionSheet,
        Orange,
        SearchOrange,
        GreenConfirm,
        Blue,
    };
    static constexpr int kPresetCount = 13;

    explicit VQGradientButton(platform::Rect frame = {});
    std::string className() const override { return "VQGradientButton"; }
    std::vector<std::string> classHierarchy() const override {
        return {"VQGradientButton", "UIButton", "UIControl", "UIView", "UIResponder", "NSObject"};
    }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    // A read-back button has the default outline (dark blue, weight 1) and, without normal
    // colours, the white look.
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

    const Gradient& normalGradient() const { return normal_; }
    void setNormalGradient(Gradient gradient) {
        normal_ = std::move(gradient);
        setNeedsDisplay();
    }
    const Gradient& highlightGradient() const { return highlight_; }
    void setHighlightGradient(Gradient gradient) {
        highlight_ = std::move(gradient);
        setNeedsDisplay();
    }
    const platform::ColorPtr& strokeColor() const { return strokeColor_; }
    void setStrokeColor(platform::ColorPtr color) {
        strokeColor_ = std::move(color);
        setNeedsDisplay();
    }
    double strokeWeight() const { return strokeWeight_; }
    void setStrokeWeight(double weight) {
        strokeWeight_ = weight;
        setNeedsDisplay();
    }
    double buttonCornerRadius() const { return cornerRadius_; }
    void setButtonCornerRadius(double radius);

    void usePreset(Preset preset);
    static const char* presetName(Preset preset);

    // The highlight gradient only while the state is exactly highlighted.
    const Gradient& gradientForCurrentState() const;
    StrokeGeometry strokeGeometry() const;
    // The snapped outline as cairo draws it (for tests: its corners' extremes).
    platform::Rect snappedOutlineBounds() const;

    void drawRect(cairo_t* cr, const platform::Rect& rect) override;
    void touchesEnded(const std::vector<platform::Touch>& touches) override;

private:
    // The gradients as first drawn: later changes to the lists do not reach them.
    std::optional<Gradient> madeNormal_;
    std::optional<Gradient> madeHighlight_;
    Gradient normal_;
    Gradient highlight_;
    platform::ColorPtr strokeColor_;
    double strokeWeight_ = 0;
    double cornerRadius_ = 10;
};
