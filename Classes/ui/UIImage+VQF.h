#pragma once

#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"

#include <memory>
#include <string>

// Crops, scaling and compositing of images. Sizes are in points (W x H at scale s); results cut
// from a bitmap or drawn on a bitmap canvas have scale 1 unless said otherwise.
using ImagePtr = std::shared_ptr<const platform::Image>;

// A centred square (a portrait image is cut near its top) less a border of t pixels.
ImagePtr croppedSquareImageRemovingPixelBorderThickness(const ImagePtr& image, unsigned thickness);
// The source rectangle that crop takes, in bitmap coordinates.
platform::Rect croppedSquareRect(const platform::Image& image, unsigned thickness);
// A centred crop to a width/height ratio less a border of t pixels.
ImagePtr croppedImageWithAspectRatio(const ImagePtr& image, double ratio, unsigned thickness);
// Shrinks only: a size larger than the image in either direction gives the image itself.
ImagePtr resizeWithSize(const ImagePtr& image, double width, double height);
ImagePtr scaleToSize(const ImagePtr& image, platform::Size size, bool maintainAspectRatio, bool fillShape);
// Corner radii as factors of half the shorter side; all 0 gives the image itself.
ImagePtr roundedImageWithRadiusFactor(const ImagePtr& image, double topLeft, double topRight, double bottomRight,
                                      double bottomLeft, bool square = false);
ImagePtr compositeOverWithImage(const ImagePtr& image, const ImagePtr& over, const platform::Rect& rect);
ImagePtr scaledImageWithScale(const ImagePtr& image, float factor);
// Every pixel's opacity multiplied by alpha.
ImagePtr imageByApplyingAlpha(const ImagePtr& image, double alpha);
// A cut of the bitmap, in pixels, clamped to it; none when nothing is left.
ImagePtr cutBitmap(const platform::Image& image, const platform::Rect& pixels);

// The image read from the file of exactly this name in the application bundle, bypassing the
// named-image cache; none for an empty name or a missing file. A name that leaves the bundle's
// folder ("../x", "/x", "a/b") is refused.
ImagePtr newImageFromResourceFileNamed(const std::string& name);
// Scale to fill (0), aspect fit (1) or aspect fill (2, then the centred cut of the bounds);
// any other mode is a programming error (std::invalid_argument).
ImagePtr resizedImageWithContentMode(long contentMode, const ImagePtr& image, platform::Size bounds);
