/*
 * Checks that a chunked body decodes to the same data however the reads split it. One body comes
 * from ChunkedUpload, so the encoder and the decoder are tested against each other; the other is
 * written by hand. decodeInPieces feeds them in slices and collects what the decoder passes to its
 * sink.
 */
#include "library/StreamWire/ChunkDecoder.h"
#include "library/StreamWire/ChunkedUpload.h"

#include <gtest/gtest.h>

#include <string>

using streamwire::ChunkDecoder;
using streamwire::ChunkedUpload;

namespace {

struct Decoded {
    std::string data;
    bool done = false;
    bool failed = false;
};

// Feeds the body in pieces of `piece` bytes, the first one `first` bytes long.
Decoded decodeInPieces(const std::string& body, std::size_t first, std::size_t piece) {
    ChunkDecoder decoder;
    Decoded out;
    const auto sink = [&](std::span<const std::uint8_t> bytes) { out.data.append(bytes.begin(), bytes.end()); };
    std::size_t at = 0;
    std::size_t size = first;
    while (at < body.size() && !decoder.isDone() && !decoder.isFailed()) {
        const std::size_t n = std::min(size, body.size() - at);
        const auto used = decoder.consume({reinterpret_cast<const std::uint8_t*>(body.data()) + at, n}, sink);
        // The decoder may leave bytes of a piece unused only once it is done or has failed.
        // Otherwise the loop, which moves on by n, would skip data.
        EXPECT_TRUE(used == n || decoder.isDone() || decoder.isFailed());
        at += n;
        size = piece;
    }
    out.done = decoder.isDone();
    out.failed = decoder.isFailed();
    return out;
}

} // namespace

TEST(ChunkDecoderTest, DecodesTheSameBodyWhereverTheReadsCutIt) {
    ChunkedUpload upload;
    std::string expected;
    // The sizes give size lines of one to three hex digits: 1 is 1, 16 is 10 and 300 is 12c.
    for (std::size_t size : {80u, 2u, 1u, 17u, 300u, 16u, 255u, 700u}) {
        std::string block(size, '\0');
        // The values run from 13 to 212, so the data contains carriage returns and digits. In the
        // block of 300, i = 100 gives (700 + 300) % 200 = 0, a carriage return, and the decoder
        // must go by the counted length there.
        for (std::size_t i = 0; i < size; ++i) block[i] = static_cast<char>('\r' + (i * 7 + size) % 200);
        expected += block;
        ASSERT_TRUE(upload.append({reinterpret_cast<const std::uint8_t*>(block.data()), block.size()}));
    }
    ASSERT_TRUE(upload.close());
    const auto framed = upload.framedData();
    const std::string plain(framed.begin(), framed.end());
    // An extension and a trailer field take the same paths through the decoder.
    const std::string decorated = "5;name=value\r\nhello\r\n0\r\nX-Sum: 1\r\n\r\n";
    for (const auto& [body, want] : {std::pair{plain, expected}, std::pair{decorated, std::string("hello")}}) {
        // One cut at every offset, then byte by byte and in odd pieces: every state meets a read's end.
        for (std::size_t first = 1; first <= body.size(); ++first) {
            const Decoded decoded = decodeInPieces(body, first, body.size());
            ASSERT_TRUE(decoded.done && !decoded.failed) << "cut at " << first;
            ASSERT_EQ(decoded.data, want) << "cut at " << first;
        }
        for (std::size_t piece : {std::size_t(1), std::size_t(3)}) {
            const Decoded decoded = decodeInPieces(body, piece, piece);
            ASSERT_TRUE(decoded.done && !decoded.failed) << "pieces of " << piece;
            ASSERT_EQ(decoded.data, want) << "pieces of " << piece;
        }
    }
}
