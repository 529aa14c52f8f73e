#pragma once

#include "platform/ui/View.h"

#include <string>

typedef struct _cairo_surface cairo_surface_t;

namespace platform {

class Image;

// The size of an image in points; zero for none.
Size imageSize(const Image* image);
// Draws the image into bounds as the content mode places it.
void drawImage(cairo_t* cr, const Image& image, const Rect& bounds, ContentMode mode);
// The same from the image's pixels already converted by createImageSurface.
void drawImageSurface(cairo_t* cr, cairo_surface_t* surface, const Image& image, const Rect& bounds, ContentMode mode);
// Where the content mode puts an image of this size in bounds.
Rect placeImage(Size image, const Rect& bounds, ContentMode mode);
// A new cairo surface with the image's pixels (the caller destroys it).
cairo_surface_t* createImageSurface(const Image& image);
// "40x30" (and "@2x" for a scaled image) for the text dumps.
std::string describeImage(const Image& image);

} // namespace platform
