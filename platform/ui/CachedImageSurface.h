#pragma once

#include "platform/ui/Geometry.h"
#include "platform/ui/View.h"

#include <array>
#include <memory>
#include <optional>

typedef struct _cairo_surface cairo_surface_t;

namespace platform {

class Image;

// An image's pixels converted once for cairo, and, for stretchable drawing, cut once into its
// nine pieces: a view drawn again and again converts and copies no pixels. A piece of one colour
// is filled as a rectangle, which is what stretching it gives, at a fraction of the cost.
class CachedImageSurface {
public:
    CachedImageSurface(std::shared_ptr<const Image> image, EdgeInsets caps);
    ~CachedImageSurface();
    CachedImageSurface(const CachedImageSurface&) = delete;
    CachedImageSurface& operator=(const CachedImageSurface&) = delete;

    bool isFor(const Image* image, EdgeInsets caps) const { return image == image_.get() && caps == caps_; }
    // Without caps: placed in bounds by the content mode.
    void draw(cairo_t* cr, const Rect& bounds, ContentMode mode) const;
    // With caps: the corners keep their size, the edges stretch along their side, the middle both ways.
    void drawStretched(cairo_t* cr, const Rect& to) const;

private:
    struct Piece {
        cairo_surface_t* surface = nullptr;
        bool uniform = false;
        double red = 0, green = 0, blue = 0, alpha = 0; // straight, when uniform
    };

    std::shared_ptr<const Image> image_;
    EdgeInsets caps_;
    cairo_surface_t* surface_ = nullptr;
    std::array<Piece, 9> pieces_{};
};

} // namespace platform
