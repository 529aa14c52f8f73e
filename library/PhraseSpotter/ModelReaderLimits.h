#pragma once

#include <cstdint>
#include <istream>

// Counts in model files size what the readers allocate; no model has anywhere near this many
// classes, so larger counts are refused rather than trusted.
inline constexpr std::int64_t kMaxModelEntries = 1 << 20;

// Bytes left between the read position and the end, or -1 when the stream cannot tell.
inline std::int64_t remainingBytes(std::istream& in) {
    const std::istream::pos_type here = in.tellg();
    if (here == std::istream::pos_type(-1)) return -1;
    in.seekg(0, std::ios::end);
    const std::istream::pos_type end = in.tellg();
    in.seekg(here);
    if (end == std::istream::pos_type(-1)) return -1;
    return static_cast<std::int64_t>(end - here);
}
