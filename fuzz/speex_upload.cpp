// Feeds arbitrary uploads to the service's Speex upload parser as the recognition method does:
// de-chunked when the first byte is odd, in pieces of a size from the second byte. Every
// stream must end in success or an error value.
#include "library/StreamWire/ChunkDecoder.h"
#include "tools/service/SpeexUploadParser.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    if (size < 2) return 0;
    const bool chunked = bytes[0] & 1;
    const std::size_t piece = 1 + bytes[1] % 128;
    std::span<const std::uint8_t> input(bytes + 2, size - 2);

    service::SpeexUploadParser parser;
    streamwire::ChunkDecoder decoder;
    bool failed = false;
    for (std::size_t at = 0; at < input.size() && !failed; at += piece) {
        const auto part = input.subspan(at, std::min(piece, input.size() - at));
        if (chunked) {
            decoder.consume(part, [&](std::span<const std::uint8_t> data) { failed = failed || !parser.push(data).ok(); });
            failed = failed || decoder.isFailed();
        } else {
            failed = !parser.push(part).ok();
        }
    }
    if (!failed) (void)parser.finish();
    return 0;
}
