#include "Classes/ui/ScalableImage.h"

#include "platform/foundation/MappedFile.h"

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
