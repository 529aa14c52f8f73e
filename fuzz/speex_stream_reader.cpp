// Feeds arbitrary bytes to the SDK's Speex stream reader. The first byte picks skipSeconds (in
// 10 ms steps), the second the piece size the stream arrives in; the rest is the stream, header
// and framing included. Every input must end in decoded frames of the header's size, a failure
// value, or both, and never read outside what it was given.
#include "VQQuillo/SpeexStreamReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    if (size < 2) return 0;
    const float skipSeconds = static_cast<float>(bytes[0]) * 0.01f;
    const std::size_t piece = 1 + bytes[1] % 200;
    quillo::SpeexStreamReader reader(skipSeconds);
    std::vector<std::uint8_t> pending;
    auto sink = [&](const std::uint8_t*, std::size_t length) {
        if (length != reader.sampleRate() / 50 * 2) std::abort();
    };
    for (std::size_t at = 2; at < size; at += piece) {
        const std::size_t n = std::min(piece, size - at);
        pending.insert(pending.end(), bytes + at, bytes + at + n);
        const bool final = at + n >= size;
        std::size_t used = reader.read(pending.data(), pending.size(), final, sink);
        if (used > pending.size()) std::abort();
        pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(used));
        if (reader.failed()) break;
    }
    return 0;
}
