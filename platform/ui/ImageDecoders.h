#pragma once

#include "platform/foundation/Result.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace platform::imagecodec {

// What a decoder gives back: straight-alpha RGBA rows, top down.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

enum class Format { Unknown, PNG, JPEG, GIF };

// Recognised from the leading bytes, never from a name.
Format sniff(const std::uint8_t* bytes, std::size_t count);

// Untrusted input: every fault, truncation included, is an error value.
Result<Bitmap> decodePNG(const std::uint8_t* bytes, std::size_t count);
// A PNG's width and height from its header, its pixels left undecoded; none when it does not open
// as a PNG of an acceptable size.
std::optional<std::pair<int, int>> pngSize(const std::uint8_t* bytes, std::size_t count);
Result<Bitmap> decodeJPEG(const std::uint8_t* bytes, std::size_t count);
// The first frame, on the logical screen; pixels outside it are transparent.
Result<Bitmap> decodeGIF(const std::uint8_t* bytes, std::size_t count);

// Refuses sizes whose pixels would not fit a sane allocation.
bool acceptableSize(std::uint64_t width, std::uint64_t height);

Error notAnImage();
Error damaged(const char* format);

} // namespace platform::imagecodec
