// Feeds arbitrary bytes to the PNG, JPEG and GIF decoders: damaged images must end in an error
// value, and a decoded bitmap must be as large as its size says.
#include "platform/ui/ImageDecoders.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
void check(const platform::Result<platform::imagecodec::Bitmap>& bitmap) {
    if (bitmap && (!platform::imagecodec::acceptableSize(bitmap->width, bitmap->height) ||
                   bitmap->rgba.size() != std::size_t(bitmap->width) * std::size_t(bitmap->height) * 4))
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    using namespace platform::imagecodec;
    (void)sniff(bytes, size);
    check(decodePNG(bytes, size));
    check(decodeJPEG(bytes, size));
    check(decodeGIF(bytes, size));
    return 0;
}
