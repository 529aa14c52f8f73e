// Feeds arbitrary request heads to the service's head parser, whole and in pieces of a size
// taken from the first byte, then reads the request line as the service does. Both ways must
// end alike: the same state, start line and fields.
#include "library/StreamWire/HeadParser.h"
#include "tools/service/ServiceRequest.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    if (size < 1) return 0;
    const std::size_t piece = 1 + bytes[0] % 16;
    std::span<const std::uint8_t> input(bytes + 1, size - 1);

    streamwire::HeadParser whole(4096);
    const std::size_t usedWhole = whole.consume(input);
    streamwire::HeadParser pieces(4096);
    std::size_t usedPieces = 0;
    for (std::size_t at = 0; at < input.size() && pieces.state() == streamwire::HeadParser::State::Reading; at += piece)
        usedPieces += pieces.consume(input.subspan(at, std::min(piece, input.size() - at)));

    if (whole.state() != pieces.state() || usedWhole != usedPieces || usedWhole > input.size()) std::abort();
    if (whole.state() != streamwire::HeadParser::State::Done) return 0;
    if (whole.startLine() != pieces.startLine() || whole.headers().fields() != pieces.headers().fields()) std::abort();
    if (auto request = service::ServiceRequest::fromHead(whole.startLine(), whole.headers())) {
        if (request->target.empty() || request->target.front() != '/' || request->path.size() > request->target.size())
            std::abort();
        (void)request->parameter("method");
        (void)request->acceptsGzip();
    }
    return 0;
}
