#pragma once

#include "platform/foundation/SequenceChecker.h"
#include "platform/ui/BezierPath.h"
#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Label.h"

#include <memory>
#include <optional>

class VQUCalloutTutorial;

// One highlighted spot of a coach mark: a shape the overlay cuts out of its dim layer and
// outlines, an arrow line leaving the shape on one side, and a label beside the arrow's end.
// Coordinates are those of the overlay. Changing the label's text or font, the padding or an
// alignment lays the owning overlay out again. Main thread only.
class VQUTutorialCalloutShape {
public:
    enum class VQUCalloutArrowPosition : long { bottom = 0, top = 1, left = 2, right = 3 };
    enum class VQUCalloutLabelVerticalAlignment { top, bottom, center };
    enum class VQUCalloutLabelHorizontalAlignment { left, right, center };

    // The gap between the arrow's end and the label, and each edge of the default padding.
    static constexpr double calloutLabelSpacing = 8;

    virtual ~VQUTutorialCalloutShape();
    VQUTutorialCalloutShape(const VQUTutorialCalloutShape&) = delete;
    VQUTutorialCalloutShape& operator=(const VQUTutorialCalloutShape&) = delete;

    std::shared_ptr<VQUCalloutTutorial> calloutTutorial() const { return calloutTutorial_.lock(); }
    void setCalloutTutorial(std::weak_ptr<VQUCalloutTutorial> overlay) { calloutTutorial_ = std::move(overlay); }

    const platform::ColorPtr& strokeColor() const { return strokeColor_; }
    void setStrokeColor(platform::ColorPtr color) { strokeColor_ = color ? std::move(color) : platform::Color::clearColor(); }
    const std::shared_ptr<platform::Label>& tutorialTextLabel() const { return tutorialTextLabel_; }

    VQUCalloutArrowPosition arrowPositionRelativeToShapeCallout() const { return arrowPosition_; }
    void setArrowPositionRelativeToShapeCallout(VQUCalloutArrowPosition position) { arrowPosition_ = position; }
    const platform::EdgeInsets& labelPadding() const { return labelPadding_; }
    void setLabelPadding(platform::EdgeInsets padding);
    double arrowLength() const { return arrowLength_; }
    void setArrowLength(double length) { arrowLength_ = length; }
    VQUCalloutLabelVerticalAlignment labelVerticalAlignment() const { return labelVerticalAlignment_; }
    void setLabelVerticalAlignment(VQUCalloutLabelVerticalAlignment alignment);
    VQUCalloutLabelHorizontalAlignment labelHorizontalAlignment() const { return labelHorizontalAlignment_; }
    // Also aligns the label's text the same way.
    void setLabelHorizontalAlignment(VQUCalloutLabelHorizontalAlignment alignment);

    // The hole and hit area; built on first use and kept (the geometry is fixed).
    virtual const platform::BezierPath& path() const = 0;
    virtual platform::Point arrowStartPoint() const = 0;
    // arrowLength further out from the shape than the start, on the arrow's side.
    platform::Point arrowEndPoint() const;
    // Where the overlay puts the label: beside the arrow's end, measured within the overlay's
    // width (the key window's when the shape has no overlay).
    platform::Rect labelFrame() const;

protected:
    VQUTutorialCalloutShape();
    platform::SequenceChecker sequence_;

private:
    void setOwnerNeedsLayout();

    std::weak_ptr<VQUCalloutTutorial> calloutTutorial_;
    platform::ColorPtr strokeColor_ = platform::Color::clearColor();
    std::shared_ptr<platform::Label> tutorialTextLabel_;
    VQUCalloutArrowPosition arrowPosition_ = VQUCalloutArrowPosition::bottom;
    platform::EdgeInsets labelPadding_{calloutLabelSpacing, calloutLabelSpacing, calloutLabelSpacing, calloutLabelSpacing};
    double arrowLength_ = 0;
    VQUCalloutLabelVerticalAlignment labelVerticalAlignment_ = VQUCalloutLabelVerticalAlignment::center;
    VQUCalloutLabelHorizontalAlignment labelHorizontalAlignment_ = VQUCalloutLabelHorizontalAlignment::right;
};
