#pragma once

#include "platform/foundation/Result.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Geometry.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// An immutable bitmap: pixel size, scale (pixels per point) and RGBA pixels, 8 bits per
// channel, straight alpha, rows top down.
class Image {
public:
    Image(int pixelWidth, int pixelHeight, double scale, std::vector<std::uint8_t> rgba, std::string name = {});

    // Decodes PNG, JPEG or the first frame of a GIF, told apart by their leading bytes; bytes
    // that are not an image, or a damaged one, give an error.
    static Result<std::shared_ptr<const Image>> imageWithData(const Data& data, double scale = 1);
    // The same over bytes the caller keeps, such as a mapped file.
    static Result<std::shared_ptr<const Image>> imageWithBytes(const std::uint8_t* bytes, std::size_t count, double scale = 1);
    static std::shared_ptr<const Image> imageWithContentsOfFile(const std::filesystem::path& path);
    // An image of the main bundle: "name@2x.png" (scale 2), else "name.png", else the name as given.
    static std::shared_ptr<const Image> imageNamed(const std::string& name);
    // One colour over the whole image.
    static std::shared_ptr<const Image> filled(Size size, double scale, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                               std::uint8_t a = 255);

    int pixelWidth() const { return width_; }
    int pixelHeight() const { return height_; }
    double scale() const { return scale_; }
    Size size() const { return {width_ / scale_, height_ / scale_}; }
    // A named image's pixels are decoded when first asked for: a screen made and never drawn
    // (a headless launch's) decodes none.
    const std::vector<std::uint8_t>& rgba() const { return pending_ ? decodedPixels() : rgba_; }
    const std::string& name() const { return name_; } // the bundle name or file name it came from

private:
    struct Pending;
    Image(int pixelWidth, int pixelHeight, double scale, std::shared_ptr<Pending> pending, std::string name);
    const std::vector<std::uint8_t>& decodedPixels() const;

    int width_;
    int height_;
    double scale_;
    std::vector<std::uint8_t> rgba_;
    std::shared_ptr<Pending> pending_; // a PNG's bytes until its pixels are first asked for
    std::string name_;
};

} // namespace platform
