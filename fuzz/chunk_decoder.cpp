// Feeds arbitrary chunked bodies to the chunk decoder, whole and in pieces of a size taken from
// the first byte: both must give the same data, take the same bytes and end the same way.
#include "library/StreamWire/ChunkDecoder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {
struct Outcome {
    std::string data;
    std::size_t used = 0;
    bool done = false;
    bool failed = false;
};

Outcome decode(std::span<const std::uint8_t> input, std::size_t piece) {
    streamwire::ChunkDecoder decoder;
    Outcome out;
    const auto sink = [&](std::span<const std::uint8_t> data) { out.data.append(data.begin(), data.end()); };
    for (std::size_t at = 0; at < input.size() && !decoder.isDone() && !decoder.isFailed(); at += piece) {
        const auto part = input.subspan(at, std::min(piece, input.size() - at));
        const std::size_t used = decoder.consume(part, sink);
        if (used > part.size()) std::abort();
        out.used += used;
    }
    out.done = decoder.isDone();
    out.failed = decoder.isFailed();
    return out;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    if (size < 1) return 0;
    std::span<const std::uint8_t> input(bytes + 1, size - 1);
    const Outcome whole = decode(input, input.size() + 1);
    const Outcome pieces = decode(input, 1 + bytes[0] % 8);
    if (whole.done && whole.failed) std::abort();
    if (whole.data != pieces.data || whole.done != pieces.done || whole.failed != pieces.failed) std::abort();
    if (whole.done && whole.used != pieces.used) std::abort();
    return 0;
}
