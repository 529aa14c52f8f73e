/*
 * Fills a view with a color gradient by owning a gradient layer and drawing it whenever the view
 * is painted.
 */
#pragma once

#include "VQQuillo/VQMainQueue.h"
#include "platform/ui/GradientLayer.h"
#include "platform/ui/View.h"

// A view drawn by its gradient layer.
class VQ_EXPORT QuilloGradientView : public platform::View {
public:
    using platform::View::View;
    std::string className() const override { return "QuilloGradientView"; }
    platform::GradientLayer& gradientLayer() { return gradientLayer_; }
    const platform::GradientLayer& gradientLayer() const { return gradientLayer_; }
    // Draws over the full bounds, not the given rect, so a partial repaint keeps the gradient's
    // proportions.
    void drawRect(cairo_t* cr, const platform::Rect& rect) override { gradientLayer_.draw(cr, bounds()); }

private:
    platform::GradientLayer gradientLayer_;
};
