/*
 * Pairs a decoded bitmap with two scale factors, so a change of shown size touches no pixels.
 * Files and downloads are decoded first, and a decoded bitmap becomes an image through
 * initWithCGImage, which refuses null; the sizing and cropping methods rely on that and use the
 * bitmap unchecked. Both public crops work out a pixel rectangle and leave the bounds check and
 * the copying to cropped, so the source image stays as it was.
 */
#include "Classes/ui/ScalableImage.h"

#include "platform/foundation/MappedFile.h"

#include <algorithm>
#include <cmath>

ScalableImage::Bitmap ScalableImage::CreateCGImageRefWithContentsOfFile(const std::optional<std::string>& path) {
    if (!path || path->empty()) return nullptr;
    auto mapped = platform::MappedFile::open(*path);
    if (!mapped.ok() || (*mapped)->size() == 0) return nullptr;
    // The decoder writes every pixel into a bitmap of its own, so nothing is left to decode later.
    auto decoded = platform::Image::imageWithBytes((*mapped)->bytes(), (*mapped)->size());
    return decoded.ok() ? *decoded : nullptr;
}

std::shared_ptr<ScalableImage> ScalableImage::imageWithData(const platform::Data& data) {
    auto decoded = platform::Image::imageWithData(data);
    return decoded.ok() ? initWithCGImage(*decoded) : nullptr;
}

std::shared_ptr<ScalableImage> ScalableImage::initWithCGImage(Bitmap bitmap) {
    if (!bitmap) return nullptr;
    auto image = std::make_shared<ScalableImage>();
    image->bitmap_ = std::move(bitmap);
    return image;
}

platform::Size ScalableImage::size() const {
    return {bitmap_->pixelWidth() * horizontalScale_, bitmap_->pixelHeight() * verticalScale_};
}

// The factors come from the bitmap's pixels, not from the present scales, so repeated calls do not
// add up. Keeping the ratio, a 200 x 100 bitmap fitted to 100 x 100 gets factors 0.5 and 1, then
// 0.5 for both: a size of 100 x 50.
void ScalableImage::fitToSize(platform::Size size, bool preserveAspectRatio, bool allowExpanding) {
    const double w = bitmap_->pixelWidth(), h = bitmap_->pixelHeight();
    // An empty bitmap would mean dividing by zero; the old scales stay.
    if (w <= 0 || h <= 0) return;
    // The factors are single precision, as the stored ones.
    float x = static_cast<float>(size.width / w), y = static_cast<float>(size.height / h);
    if (!allowExpanding) {
        x = std::min(x, 1.0f);
        y = std::min(y, 1.0f);
    }
    if (preserveAspectRatio) x = y = std::min(x, y);
    horizontalScale_ = x;
    verticalScale_ = y;
}

std::shared_ptr<ScalableImage> ScalableImage::imageCroppedToEdgeInsets(platform::EdgeInsets insets) const {
    const float w = static_cast<float>(size().width), h = static_cast<float>(size().height);
    const float xs = static_cast<float>(horizontalScale_), ys = static_cast<float>(verticalScale_);
    // Fitting to a zero size leaves zero scales, which cannot be divided by.
    if (xs <= 0 || ys <= 0) return nullptr;
    // Flooring, unlike a cast, turns a slightly negative origin into -1, which cropped refuses.
    const auto down = [](float value) { return static_cast<long>(std::floor(value)); };
    // Dividing by the scales turns points into pixels: a 100 x 100 bitmap at scale 0.5, with
    // insets of 5 all round, is cut at 10, 10 with sides of (50 - 10) / 0.5 = 80.
    return cropped(down(static_cast<float>(insets.left) / xs), down(static_cast<float>(insets.top) / ys),
                   down((w - static_cast<float>(insets.left + insets.right)) / xs),
                   down((h - static_cast<float>(insets.top + insets.bottom)) / ys));
}

std::shared_ptr<ScalableImage> ScalableImage::imageCroppedToSize(platform::Size size) const {
    if (size.width <= 0 || size.height <= 0) return nullptr;
    const double w = bitmap_->pixelWidth(), h = bitmap_->pixelHeight();
    // The largest factor at which the target's shape still fits in the bitmap. For 200 x 300
    // pixels and a 100 x 100 target it is 2, so 200 x 200 pixels are cut from x 0, y 10.
    const double s = std::min(w / size.width, h / size.height);
    auto image = cropped(static_cast<long>(std::floor((w - size.width * s) * 0.5)),
                         static_cast<long>(std::floor((h - size.height * s) * 0.1)), std::lround(size.width * s),
                         std::lround(size.height * s));
    if (image) image->fitToSize(size);
    return image;
}

std::shared_ptr<ScalableImage> ScalableImage::cropped(long x, long y, long width, long height) const {
    const long w = bitmap_->pixelWidth(), h = bitmap_->pixelHeight();
    // The copy below has no checks of its own and depends on this one.
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > w || y + height > h) return nullptr;
    const auto& source = bitmap_->rgba();
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height * 4));
    // Rows lie end to end at four bytes a pixel: in a bitmap 10 wide, x 2 of row 1 starts at byte
    // 48.
    for (long row = 0; row < height; ++row)
        std::copy_n(source.begin() + ((y + row) * w + x) * 4, width * 4, pixels.begin() + row * width * 4);
    return initWithCGImage(std::make_shared<const platform::Image>(static_cast<int>(width), static_cast<int>(height), 1.0,
                                                                   std::move(pixels), bitmap_->name()));
}
