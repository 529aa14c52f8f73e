#pragma once

#include <cstdint>
#include <vector>

namespace platform {

// One decoded picture of a video, as the media family hands it to the views: width x height
// pixels of four bytes in memory order blue, green, red, unused (a native 32-bit xRGB word on
// this little-endian platform, what the drawing library reads without conversion), rows `stride`
// bytes apart. Plain data: copied once off the decoder, then shared read-only.
struct VideoFrame {
    int width = 0;
    int height = 0;
    int stride = 0;
    double time = 0; // seconds into the video
    std::vector<std::uint8_t> pixels;
};

} // namespace platform
