#pragma once

#include "platform/ui/Geometry.h"

#include <memory>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace platform {

class Image;

// An offscreen drawing context that is transparent where nothing is drawn: size in points,
// scale in pixels per point; drawing is in points with the origin top left.
class ImageCanvas {
public:
    ImageCanvas(Size size, double scale);
    ~ImageCanvas();
    ImageCanvas(const ImageCanvas&) = delete;
    ImageCanvas& operator=(const ImageCanvas&) = delete;

    // Null when the size is empty or too large.
    cairo_t* context() const { return cr_; }
    // The pixels drawn so far at the given scale (the canvas's own by default); null without a context.
    std::shared_ptr<const Image> image(double imageScale = 0) const;

private:
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
    double scale_;
};

} // namespace platform
