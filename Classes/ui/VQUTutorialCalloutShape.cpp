/*
 * Works out where a callout's arrow ends and where its label goes, from the start point that a
 * subclass supplies. The chain is start point, arrow end, label frame, and nothing along it is
 * cached, so each call uses the current values. Changes to text, font, padding or alignment end in
 * setOwnerNeedsLayout, which marks the owning overlay for layout. The overlay is held weakly: a
 * shape that has none stores the change and asks for nothing.
 */
#include "Classes/ui/VQUTutorialCalloutShape.h"

#include "Classes/ui/VQFDrawing.h"
#include "Classes/ui/VQUCalloutTutorial.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/Window.h"

using platform::Point;
using platform::Rect;
using Position = VQUTutorialCalloutShape::VQUCalloutArrowPosition;

VQUTutorialCalloutShape::VQUTutorialCalloutShape() : tutorialTextLabel_(std::make_shared<platform::Label>()) {
    tutorialTextLabel_->setNumberOfLines(0);
    tutorialTextLabel_->setTextAlignment(platform::TextAlignment::Center);
    // The label is fixed for the shape's life and never outlives the handlers' use of this.
    tutorialTextLabel_->setTextDidChangeHandler([this] { setOwnerNeedsLayout(); });
    tutorialTextLabel_->setFontDidChangeHandler([this] { setOwnerNeedsLayout(); });
}

VQUTutorialCalloutShape::~VQUTutorialCalloutShape() {
    // tutorialTextLabel() shares the label, so a caller may keep it longer than the shape. Without
    // this a later text or font change would run a handler on a destroyed shape.
    tutorialTextLabel_->setTextDidChangeHandler({});
    tutorialTextLabel_->setFontDidChangeHandler({});
}

void VQUTutorialCalloutShape::setOwnerNeedsLayout() {
    if (auto overlay = calloutTutorial()) overlay->setNeedsLayout();
}

void VQUTutorialCalloutShape::setLabelPadding(platform::EdgeInsets padding) {
    sequence_.checkCalledOnValidSequence();
    labelPadding_ = padding;
    setOwnerNeedsLayout();
}

void VQUTutorialCalloutShape::setLabelVerticalAlignment(VQUCalloutLabelVerticalAlignment alignment) {
    labelVerticalAlignment_ = alignment;
    setOwnerNeedsLayout();
}

void VQUTutorialCalloutShape::setLabelHorizontalAlignment(VQUCalloutLabelHorizontalAlignment alignment) {
    sequence_.checkCalledOnValidSequence();
    labelHorizontalAlignment_ = alignment;
    // Wrapped lines shorter than the frame would otherwise not hug the edge the frame is placed
    // against.
    switch (alignment) {
    case VQUCalloutLabelHorizontalAlignment::left: tutorialTextLabel_->setTextAlignment(platform::TextAlignment::Left); break;
    case VQUCalloutLabelHorizontalAlignment::right: tutorialTextLabel_->setTextAlignment(platform::TextAlignment::Right); break;
    case VQUCalloutLabelHorizontalAlignment::center: tutorialTextLabel_->setTextAlignment(platform::TextAlignment::Center); break;
    }
    // The label's handlers cover text and font only, so an alignment change has to ask for layout
    // itself.
    setOwnerNeedsLayout();
}

Point VQUTutorialCalloutShape::arrowEndPoint() const {
    const Point start = arrowStartPoint();
    const double l = arrowLength_;
    // y grows downwards. From a start of (100, 50) with a length of 20, bottom ends at (100, 70),
    // top at (100, 30), left at (80, 50) and right at (120, 50).
    switch (arrowPosition_) {
    case Position::bottom: return {start.x, start.y + l};
    case Position::top: return {start.x, start.y - l};
    case Position::left: return {start.x - l, start.y};
    case Position::right: return {start.x + l, start.y};
    }
    // Reached only with a value outside the four enumerators.
    return start;
}

Rect VQUTutorialCalloutShape::labelFrame() const {
    sequence_.checkCalledOnValidSequence();
    constexpr double s = calloutLabelSpacing;
    const platform::EdgeInsets& p = labelPadding_;
    const Point e = arrowEndPoint();

    double containerWidth = 0;
    if (auto overlay = calloutTutorial())
        containerWidth = overlay->bounds().width();
    else if (auto window = platform::Window::keyWindow())
        containerWidth = window->bounds().width();
    else
        return {e.x, e.y, 0, 0}; // nowhere to show yet: no room for the text

    // Above or below the shape the text may use the width between the paddings: 320 with 8 on each
    // side gives 304. Beside it, only the room between the arrow's end and that side's padding
    // counts. That can be zero or negative, so the measurement below asks for at least 1.
    double maxWidth = containerWidth - p.left - p.right;
    if (arrowPosition_ == Position::left) maxWidth = e.x - p.left;
    if (arrowPosition_ == Position::right) maxWidth = containerWidth - p.right - e.x;

    // Measured as the label draws it, runs without a font in the label's own font, so the frame
    // holds every line. Whole points, rounded up, so the label's origin lands on a whole point
    // too. A label without text is measured as an empty text: its height is still a line's.
    const platform::Size size = tutorialTextLabel_->sizeThatFits({std::max(maxWidth, 1.0), 0});
    const double w = VQFDrawing::roundedUp(size.width), h = VQFDrawing::roundedUp(size.height);

    double x = 0, y = 0;
    switch (arrowPosition_) {
    case Position::bottom:
    case Position::top:
        switch (labelHorizontalAlignment_) {
        case VQUCalloutLabelHorizontalAlignment::left: x = p.left; break;
        case VQUCalloutLabelHorizontalAlignment::right: x = containerWidth - p.right - w; break;
        // Centred in the whole container, so unequal left and right paddings don't shift it.
        case VQUCalloutLabelHorizontalAlignment::center: x = (containerWidth - w) * 0.5; break;
        }
        // With the arrow's end at y 70 and a label 40 high, a label below starts at 78 and one
        // above at 22, its lower edge 8 short of the end.
        y = arrowPosition_ == Position::bottom ? e.y + s : e.y - s - h;
        break;
    case Position::left:
    case Position::right:
        x = arrowPosition_ == Position::left ? e.x - s - w : e.x + s;
        // The alignment names the label edge that is level with the arrow's end: top hangs the
        // label below that height, bottom sets it above, and center splits it, so an end at y 100
        // and a height of 40 give y 80.
        switch (labelVerticalAlignment_) {
        case VQUCalloutLabelVerticalAlignment::top: y = e.y; break;
        case VQUCalloutLabelVerticalAlignment::bottom: y = e.y - h; break;
        case VQUCalloutLabelVerticalAlignment::center: y = e.y - h * 0.5; break;
        }
        break;
    }
    return {x, y, w, h};
}
