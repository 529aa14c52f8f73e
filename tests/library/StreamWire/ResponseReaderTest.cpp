/*
 * Checks how ResponseReader turns raw HTTP/1.1 bytes into a status, a decoded body and either a
 * completion or an error, and that ContentDecoder keeps to its output cap. Most tests are tables
 * of messages fed through append(), some whole and some in small pieces. finishInput() plays the
 * part of the server closing the connection, so tests that leave it out show what the reader
 * decides from the bytes alone. Completion and failure exclude each other throughout.
 */
#include "library/StreamWire/ResponseReader.h"
#include "library/StreamWire/ContentDecoder.h"
#include "library/StreamWire/StreamWireError.h"

#include "WireTestData.h"

#include <gtest/gtest.h>

using namespace streamwire;
using streamwire::test::bytes;
using streamwire::test::chunked;
using streamwire::test::compress;
using streamwire::test::text;

namespace {

const std::string kDocument =
    "<?xml version=\"1.0\"?><corvane search_id=\"7\"><tracks><track track_id=\"1\"/></tracks></corvane>";

// Feeds the whole message in pieces of the given size.
ResponseReader readInPieces(const std::string& message, std::size_t piece, std::vector<std::string> tags = {}) {
    // Without tags the reader has no end tag to stop at, so the framing alone decides when the
    // message is complete.
    ResponseReader reader(std::move(tags));
    // substr() shortens the last piece: ten bytes in pieces of four arrive as 4, 4 and 2. An empty
    // message makes no append() call, and a piece size of 0 would loop forever.
    for (std::size_t at = 0; at < message.size(); at += piece) reader.append(bytes(std::string_view(message).substr(at, piece)));
    return reader;
}

} // namespace

// The same document arrives under each framing and coding, so one expected body serves all cases.
// Two cases also vary the spelling: header names in lower case with values in capitals, and lines
// ended by a bare line feed. The interim case must report 200, not the 100 that comes first.
TEST(ResponseReaderTest, SameResultWhereverThePiecesAreCut) {
    const std::string gz = compress(kDocument);
    struct Case {
        const char* name;
        std::string message;
        ResponseReader::Completion completion;
    } cases[] = {
        {"length", "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(kDocument.size()) + "\r\n\r\n" + kDocument,
         ResponseReader::Completion::ContentLength},
        {"chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + chunked(kDocument, 7),
         ResponseReader::Completion::LastChunk},
        {"chunked gzip", "HTTP/1.1 200 OK\r\ntransfer-encoding: CHUNKED\r\ncontent-encoding: GZIP\r\n\r\n" + chunked(gz, 5),
         ResponseReader::Completion::LastChunk},
        {"gzip length",
         "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: " + std::to_string(gz.size()) + "\r\n\r\n" + gz,
         ResponseReader::Completion::ContentLength},
        {"deflate",
         "HTTP/1.1 200 OK\r\nContent-Encoding: deflate\r\nContent-Length: " + std::to_string(compress(kDocument, 15).size()) +
             "\r\n\r\n" + compress(kDocument, 15),
         ResponseReader::Completion::ContentLength},
        {"after an interim answer",
         "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(kDocument.size()) + "\r\n\r\n" +
             kDocument,
         ResponseReader::Completion::ContentLength},
        {"bare line feeds", "HTTP/1.1 200 OK\nContent-Length: " + std::to_string(kDocument.size()) + "\n\n" + kDocument,
         ResponseReader::Completion::ContentLength},
    };
    for (const auto& c : cases) {
        // Single bytes cut at every position, also between CR and LF and inside a chunk-size line.
        // The full size puts the end of the head and the entire body into one append() call.
        for (std::size_t piece : {std::size_t(1), std::size_t(2), std::size_t(3), std::size_t(512), c.message.size()}) {
            auto reader = readInPieces(c.message, piece);
            // The streamed text is evaluated only when the assertion fails, so error() is
            // dereferenced only if there is an error.
            ASSERT_FALSE(reader.isFailed()) << c.name << " " << piece << " " << reader.error()->debugDescription();
            EXPECT_EQ(reader.statusCode(), 200) << c.name;
            EXPECT_EQ(reader.completion(), c.completion) << c.name << " " << piece;
            EXPECT_EQ(text(reader.body()), kDocument) << c.name << " " << piece;
        }
    }
}

TEST(ResponseReaderTest, CompletesAtTheEndTagWhileTheServerKeepsTheConnectionOpen) {
    // The tails cover an exact tag, one in capitals and one followed by white space. The last
    // closes html although the body opened with corvane, so the tag need not pair with the opening
    // one.
    for (const std::string tail : {"</corvane>", "</CORVANE>\r\n", "</html>  \n\t"}) {
        const std::string body = "<corvane><x/>" + tail;
        ResponseReader reader(EndTagMatcher::defaultTags());
        reader.append(bytes("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"));
        // The body grows a byte at a time; completion comes exactly with the tag's last byte.
        const std::string framed = chunked(body, 1);
        std::size_t at = 0;
        // Must stop at completion: framed ends with the zero-size chunk, which would finish the
        // body by itself and hide a missed tag.
        for (; at < framed.size() && !reader.isComplete(); ++at) reader.append(bytes(framed.substr(at, 1)));
        ASSERT_TRUE(reader.isComplete()) << tail;
        EXPECT_EQ(reader.completion(), ResponseReader::Completion::EndTag);
        // Had the reader waited for more than the tag, the white space of the second and third
        // tails would be last here.
        EXPECT_EQ(text(reader.body()).back(), '>') << tail;
        EXPECT_FALSE(reader.isFailed());
    }
    ResponseReader other({"</corvane>"});
    // With neither a length nor chunks, only an end tag or the end of input could finish this
    // body, and finishInput() is not called.
    other.append(bytes("HTTP/1.1 200 OK\r\n\r\n<html></html>"));
    EXPECT_FALSE(other.isComplete()); // only its own tags end it
}

TEST(ResponseReaderTest, HeaderNamesAndContentLengthAreReadSafely) {
    // Lower-case names count; a length beyond 32 bits is not truncated.
    ResponseReader big({}, ReaderLimits{64 * 1024, 10'000'000'000ull});
    // 4294967301 is 2^32 + 5. Cut to 32 bits it would be 5, and "abcde" would wrongly complete the
    // body. The raised limit above keeps the length from being refused as too large.
    big.append(bytes("HTTP/1.1 200 OK\r\ncontent-length: 4294967301\r\n\r\nabcde"));
    EXPECT_FALSE(big.isComplete());
    EXPECT_FALSE(big.isFailed());

    // Trailing letters, a sign, 2^64 (which would wrap to 0 in 64 bits), an empty value and a hex
    // prefix. The empty one must fail too, rather than count as a missing header.
    for (const char* length : {"12abc", "-1", "18446744073709551616", "", "0x10"}) {
        ResponseReader reader;
        reader.append(bytes(std::string("HTTP/1.1 200 OK\r\nContent-Length: ") + length + "\r\n\r\nabc"));
        ASSERT_TRUE(reader.isFailed()) << length;
        EXPECT_TRUE(isWireError(*reader.error(), WireErrorCode::MalformedHead)) << length;
    }
}

TEST(ResponseReaderTest, FramingAndDecodingFaultsAreErrorsNotSuccess) {
    const std::string gz = compress(kDocument);
    std::string corrupt = gz;
    // XOR with a nonzero value is certain to change both bytes, while the length stays the same.
    // The fault therefore lies in the content and must give DecodeFailed, not Truncated.
    corrupt[gz.size() / 2] ^= 0x55;
    corrupt[gz.size() / 2 + 1] ^= 0x55;
    // In "data too long" the size 3 covers "hel", and "lo" stands where the line end belongs.
    // "size overflow" has more hex digits than 64 bits can hold. "cut gzip" loses six of the eight
    // trailer bytes while its chunks still end properly, so only the decoder can notice. "folded"
    // continues a header on a line that starts with a space.
    struct Case {
        const char* name;
        std::string message;
        WireErrorCode code;
    } cases[] = {
        {"size not hex", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nhello\r\n0\r\n\r\n",
         WireErrorCode::MalformedChunk},
        {"empty size", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n\r\nhello", WireErrorCode::MalformedChunk},
        {"data too long", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nhello\r\n0\r\n\r\n",
         WireErrorCode::MalformedChunk},
        {"size overflow", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nffffffffffffffffff\r\n",
         WireErrorCode::MalformedChunk},
        {"corrupt gzip", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nContent-Encoding: gzip\r\n\r\n" + chunked(corrupt, 64),
         WireErrorCode::DecodeFailed},
        {"not gzip", "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: 5\r\n\r\nhello", WireErrorCode::DecodeFailed},
        {"cut gzip",
         "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nTransfer-Encoding: chunked\r\n\r\n" +
             chunked(gz.substr(0, gz.size() - 6), 64),
         WireErrorCode::Truncated},
        {"unknown coding", "HTTP/1.1 200 OK\r\nContent-Encoding: br\r\n\r\nxx", WireErrorCode::DecodeFailed},
        {"status line", "HTTP/1.1 2x0 OK\r\n\r\n", WireErrorCode::MalformedHead},
        {"no colon", "HTTP/1.1 200 OK\r\nBroken header\r\n\r\n", WireErrorCode::MalformedHead},
        {"folded", "HTTP/1.1 200 OK\r\nA: b\r\n c\r\n\r\n", WireErrorCode::MalformedHead},
    };
    for (const auto& c : cases) {
        for (std::size_t piece : {std::size_t(1), c.message.size()}) {
            auto reader = readInPieces(c.message, piece);
            // The end of input must not replace an earlier fault: "empty size" also lacks its last
            // chunk, yet has to report MalformedChunk.
            reader.finishInput();
            ASSERT_TRUE(reader.isFailed()) << c.name << " " << piece;
            EXPECT_TRUE(isWireError(*reader.error(), c.code)) << c.name << " " << reader.error()->debugDescription();
            EXPECT_FALSE(reader.isComplete()) << c.name;
        }
    }
}

TEST(ResponseReaderTest, EndOfInputCompletesOnlyABodyWithoutOtherDelimiter) {
    // Only the first message has neither a length nor chunks, so closing is its regular end. The
    // others stop early: 3 of 10 bytes, no zero-size chunk, no blank line after the headers, and
    // no bytes at all.
    struct Case {
        const char* name;
        std::string message;
        bool ok;
    } cases[] = {
        {"close delimited", "HTTP/1.1 200 OK\r\n\r\nabc", true},
        {"short length", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc", false},
        {"chunked without last chunk", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n", false},
        {"no head", "HTTP/1.1 200 OK\r\nA: b\r\n", false},
        {"nothing", "", false},
    };
    for (const auto& c : cases) {
        auto reader = readInPieces(c.message, 4);
        reader.finishInput();
        EXPECT_EQ(reader.isComplete(), c.ok) << c.name;
        EXPECT_EQ(reader.isFailed(), !c.ok) << c.name;
    }
}

TEST(ResponseReaderTest, BodiesAreCapped) {
    const std::string large(5000, 'x');
    // A mebibyte of one letter shrinks to about a kilobyte, so the declared length passes the 4096
    // limit and only the inflated size can break it.
    const std::string bomb = compress(std::string(1 << 20, 'a'));
    // "declared" carries no body bytes: the reader has to refuse it from the head alone.
    struct Case {
        const char* name;
        std::string message;
    } cases[] = {
        {"declared", "HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\n"},
        {"close delimited", "HTTP/1.1 200 OK\r\n\r\n" + large},
        {"chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + chunked(large, 100)},
        {"inflated",
         "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: " + std::to_string(bomb.size()) + "\r\n\r\n" + bomb},
    };
    for (const auto& c : cases) {
        ResponseReader reader({}, ReaderLimits{1024, 4096});
        reader.append(bytes(c.message));
        ASSERT_TRUE(reader.isFailed()) << c.name;
        EXPECT_TRUE(isWireError(*reader.error(), WireErrorCode::BodyTooLarge)) << c.name;
        // Holds after the failure too, so output beyond the limit is never kept.
        EXPECT_LE(reader.body().size(), 4096u) << c.name;
    }
    // Here the head is what exceeds its limit of 64 bytes, with the body limit unchanged.
    ResponseReader head({}, ReaderLimits{64, 4096});
    head.append(bytes("HTTP/1.1 200 OK\r\nX-Long: " + std::string(100, 'y') + "\r\n\r\n"));
    EXPECT_TRUE(head.isFailed());
}

TEST(ContentDecoderTest, GzipBodyExactlyAtTheCapIsAcceptedOneMoreByteIsNot) {
    const std::string plain(4096, 'q');
    // The cap is inclusive: 4096 bytes fit a cap of 4096, while under 4095 the last byte is one
    // too many.
    for (auto [cap, ok] : {std::pair<std::uint64_t, bool>{4096, true}, {4095, false}}) {
        ContentDecoder decoder(ContentDecoder::Coding::Gzip, cap);
        platform::Data out;
        const std::string gz = compress(plain);
        bool good = true;
        // Once a call fails, the && skips the remaining bytes, so the decoder is not used after an
        // error. finish() below is skipped in the same way.
        for (char c : gz) good = good && decoder.decode(bytes(std::string_view(&c, 1)), out).ok();
        EXPECT_EQ(good && decoder.finish().ok(), ok) << cap;
        if (ok) {
            EXPECT_EQ(text(out), plain);
        }
    }
}
