#pragma once

#include "platform/ui/BezierPath.h"
#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"

#include <memory>

// Corner bits of the platform: 1 top left, 2 top right, 4 bottom left, 8 bottom right. The
// all-corners mask is every bit set, as the platform's is: an image view masked with it is cut to
// a circle, while the four corner bits alone (15) round the four corners of its rectangle.
enum VQURectCorner : unsigned {
    VQURectCornerTopLeft = 1,
    VQURectCornerTopRight = 2,
    VQURectCornerBottomLeft = 4,
    VQURectCornerBottomRight = 8,
    VQURectCornerAllCorners = ~0u,
};

// Edge bits of the platform: 1 top, 2 left, 4 bottom, 8 right.
enum VQURectEdge : unsigned {
    VQURectEdgeTop = 1,
    VQURectEdgeLeft = 2,
    VQURectEdgeBottom = 4,
    VQURectEdgeRight = 8,
    VQURectEdgeAll = 15,
};

// The rectangle with its flagged corners turned into quarter circles of the radius (none when
// the radius is not above 0). Starts at the top-left corner and runs clockwise; left open, as
// filling closes it.
platform::BezierPath roundedRectPathWithCorners(unsigned corners, double x, double y, double width, double height, double radius);

// Images drawn at run time at the main screen's scale: filled ellipses and rectangles with any
// rounded corners, with the cap insets that stretch them without distorting the corners.
class VQUIShapeGenerator {
public:
    using ImagePtr = std::shared_ptr<const platform::Image>;

    static ImagePtr imageOfEllipseWithSize(platform::Size size, const platform::ColorPtr& fillColor);
    static ImagePtr imageOfRectangleWithSize(platform::Size size, const platform::ColorPtr& fillColor);
    static ImagePtr imageOfRectangleWithSize(platform::Size size, unsigned corners, double radius,
                                             const platform::ColorPtr& fillColor);

    // The full operation. A shadow is drawn only for a non-zero offset, which also grows the
    // image by the blur and the offset; the shape stands at (blur/2, blur/2), moved away from
    // a negative offset. The border, borderWidth wide, lies inside the shape's edge along the
    // edges in borderEdges, following the rounded corners. When stretchCapInsets is given it
    // receives insets that keep the rounded corners, the border and the shadow unstretched.
    static ImagePtr imageOfRectangleWithSize(platform::Size size, unsigned corners, double radius,
                                             const platform::ColorPtr& fillColor, platform::Size shadowOffset,
                                             const platform::ColorPtr& shadowColor, double shadowBlur, double borderWidth,
                                             const platform::ColorPtr& borderColor, bool isOpaque,
                                             const platform::ColorPtr& imageBackgroundColor,
                                             platform::EdgeInsets* stretchCapInsets, unsigned borderEdges = VQURectEdgeAll);
};
