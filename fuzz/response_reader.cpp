// Feeds arbitrary responses to the wire core's reader, cut into pieces of a size taken from the
// first byte: head parsing, chunk framing, gzip and end tags must end in a completion or an
// error, never both, and never with a body beyond its cap.
#include "library/StreamWire/ResponseReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    if (size < 1) return 0;
    const std::size_t piece = 1 + bytes[0] % 64;
    std::span<const std::uint8_t> input(bytes + 1, size - 1);

    constexpr std::uint64_t kCap = 64 * 1024;
    streamwire::ResponseReader reader(streamwire::EndTagMatcher::defaultTags(), {4096, kCap});
    for (std::size_t at = 0; at < input.size(); at += piece) reader.append(input.subspan(at, std::min(piece, input.size() - at)));
    reader.finishInput();

    if (reader.isComplete() == reader.isFailed()) std::abort();
    if (reader.body().size() > kCap) std::abort();
    return 0;
}
