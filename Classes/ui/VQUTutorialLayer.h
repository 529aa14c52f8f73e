#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"

#include <memory>
#include <vector>

typedef struct _cairo cairo_t;

class VQUTutorialCalloutShape;

// What a coach mark draws under its labels: its fill colour over the whole bounds except the
// inside of the callouts (even-odd, so where two overlap the overlap is dimmed again), each
// callout outlined and its arrow line drawn 1.5 points wide in the callout's stroke colour.
class VQUTutorialLayer {
public:
    explicit VQUTutorialLayer(std::vector<std::shared_ptr<VQUTutorialCalloutShape>> callouts) : callouts_(std::move(callouts)) {}

    const std::vector<std::shared_ptr<VQUTutorialCalloutShape>>& callouts() const { return callouts_; }
    const platform::ColorPtr& fillColor() const { return fillColor_; }
    void setFillColor(platform::ColorPtr color) { fillColor_ = std::move(color); }

    void drawInContext(cairo_t* cr, const platform::Rect& bounds) const;

private:
    const std::vector<std::shared_ptr<VQUTutorialCalloutShape>> callouts_;
    platform::ColorPtr fillColor_;
};
