/*
 * Feeds generated Speex uploads to the parser in pieces and checks what it counts, then damages
 * one good upload in many ways and expects a failure each time. A parser takes bytes through push
 * and is closed with finish, which is where a stream that stops too early can be noticed. Each run
 * uses a fresh parser, because it keeps state between pushes.
 */
#include "tools/service/SpeexUploadParser.h"

#include "SpeexTestStream.h"

#include <gtest/gtest.h>

using service::SpeexUploadParser;
using service::test::speexUpload;

namespace {

// The span points into the caller's text, which must outlive its use.
std::span<const std::uint8_t> bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Stops at the first piece that fails. The last piece may be shorter, and an empty stream goes
// straight to finish. A piece size of 0 would loop forever on a non-empty stream.
platform::Status parseInPieces(SpeexUploadParser& parser, const std::string& stream, std::size_t piece) {
    for (std::size_t at = 0; at < stream.size(); at += piece)
        if (auto status = parser.push(bytes(std::string_view(stream).substr(at, piece))); !status) return status;
    return parser.finish();
}

// Overwrites four bytes in place, low byte first, as the header stores its numbers: 96 becomes 60
// 00 00 00 in hex.
void putLittle32(std::string& s, std::size_t at, std::int32_t v) {
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xff);
}

} // namespace

TEST(SpeexUploadParserTest, DecodesEveryFrameWhereverThePiecesAreCut) {
    for (int rate : {8000, 16000}) {
        const std::string stream = speexUpload(rate, 75);
        // Single bytes split every field. The header is 80 bytes, so a piece of 81 ends between
        // the two bytes of the first frame length.
        for (std::size_t piece : {std::size_t(1), std::size_t(7), std::size_t(81), stream.size()}) {
            SpeexUploadParser parser;
            const auto status = parseInPieces(parser, stream, piece);
            ASSERT_TRUE(status.ok()) << rate << " " << piece << " " << status.error().localizedDescription();
            EXPECT_EQ(parser.sampleRate(), rate);
            EXPECT_EQ(parser.packets(), 75u);
            // 75 frames of 20 ms make 1.5 seconds at either rate.
            EXPECT_DOUBLE_EQ(parser.seconds(), 1.5);
            EXPECT_EQ(parser.bytesReceived(), stream.size());
        }
    }
}

TEST(SpeexUploadParserTest, MalformedStreamsFail) {
    const std::string good = speexUpload(16000, 3);
    const std::size_t firstFrame = SpeexUploadParser::kHeaderSize;
    struct Case {
        const char* name;
        std::string stream;
    };
    std::vector<Case> cases;
    // Each change is made to a new copy of the good stream, so a case has just one fault.
    auto with = [&](const char* name, auto change) {
        std::string s = good;
        change(s);
        cases.push_back({name, s});
    };
    with("magic", [](std::string& s) { s[0] = 'X'; });
    with("header size", [](std::string& s) { putLittle32(s, 32, 96); });
    // The stream was made for wideband at 16000, so a rate of 8000 contradicts its mode.
    with("rate for mode", [](std::string& s) { putLittle32(s, 36, 8000); });
    with("mode", [](std::string& s) { putLittle32(s, 40, 7); });
    with("stereo", [](std::string& s) { putLittle32(s, 48, 2); });
    with("zero length", [&](std::string& s) {
        s[firstFrame] = 0;
        s[firstFrame + 1] = 0;
    });
    // The new high byte makes the length at least 0x7f00, or 32512 bytes.
    with("length beyond a frame", [&](std::string& s) { s[firstFrame] = 0x7f; });
    with("undecodable frame", [&](std::string& s) { s[firstFrame + 2] = 0x48; }); // wideband bit 0, mode 9
    // 0x78 starts with a 0 bit and then 1111, mode 15, which Speex uses as a terminator rather
    // than a frame.
    with("end-of-stream code", [&](std::string& s) { s[firstFrame + 2] = 0x78; });
    with("cut inside a frame", [](std::string& s) { s.resize(s.size() - 3); });
    // One extra byte is half of a two-byte length, so only the end of the stream shows the damage.
    with("cut inside a length", [&](std::string& s) { s += '\x01'; });
    with("cut inside the header", [](std::string& s) { s.resize(40); });
    cases.push_back({"empty", ""});
    for (const auto& c : cases) {
        SpeexUploadParser parser;
        const auto status = parseInPieces(parser, c.stream, 5);
        EXPECT_FALSE(status.ok()) << c.name;
    }
}
