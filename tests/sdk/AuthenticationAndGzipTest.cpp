/*
 * Checks request signing, percent-encoding, strict Base64 and streaming gzip, mostly against fixed
 * answers or results computed directly with OpenSSL and zlib. The helpers avoid the classes under
 * test, so an error in one of those cannot cancel itself out in the expected value. Signing tests
 * build a key, sign, and compare whole header strings. Gzip tests pass data between the compressor
 * class and zlib in both directions and gather the output pieces through a callback.
 */
#include "VQQuillo/VQAuthenticationManager.h"
#include "VQQuillo/VQGZipCompressor.h"
#include "VQQuillo/VQURLEncoder.h"
#include "platform/foundation/Base64.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <zlib.h>

#include <set>

namespace {

// The signature computed independently: OpenSSL's HMAC, OpenSSL's Base64, URL-safe alphabet.
std::string expectedSignature(const platform::Data& key, const std::string& message) {
    unsigned char mac[32];
    unsigned int length = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(message.data()),
         message.size(), mac, &length);
    // 32 bytes of digest become 44 Base64 characters and a terminating zero, so 64 is enough. The
    // padding stays in the result; only + and / are replaced.
    char text[64] = {};
    EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text), mac, static_cast<int>(length));
    std::string s = text;
    for (char& c : s) {
        c = c == '+' ? '-' : c == '/' ? '_' : c;
    }
    return s;
}

platform::Data gzipWithZlib(const platform::Data& input) {
    z_stream z{};
    // A window value of 31 is 15, the largest window, plus 16, which asks zlib for a gzip wrapper
    // instead of its own.
    deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY);
    // With room for the worst case, a single call with Z_FINISH completes the member.
    platform::Data out(deflateBound(&z, input.size()) + 32);
    z.next_in = const_cast<Bytef*>(input.data());
    z.avail_in = static_cast<uInt>(input.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(out.size() - z.avail_out);
    deflateEnd(&z);
    return out;
}

platform::Data gunzipWithZlib(const platform::Data& input) {
    z_stream z{};
    inflateInit2(&z, 31);
    // The output must fit in this 1 MiB, because inflate is called once and has to reach the end
    // of the stream.
    platform::Data out(1 << 20);
    z.next_in = const_cast<Bytef*>(input.data());
    z.avail_in = static_cast<uInt>(input.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(inflate(&z, Z_FINISH), Z_STREAM_END);
    out.resize(out.size() - z.avail_out);
    inflateEnd(&z);
    return out;
}

platform::Data text(std::size_t count) {
    platform::Data d(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Shifts the 26-character phrase by 0, 1 or 2 from one run of 97 bytes to the next, so the
        // text compresses well without being a plain repeat.
        d[i] = static_cast<std::uint8_t>("the quick brown fox jumps "[i % 26] + (i / 97) % 3);
    }
    return d;
}

} // namespace

TEST(Authentication, HeadersCarryTheSignatureOfUserRequestAndTimestamp) {
    auto auth = VQAuthenticationManager::instance();
    platform::Data key(64);
    for (std::size_t i = 0; i < key.size(); ++i) {
        key[i] = static_cast<std::uint8_t>(i * 37 + 250); // includes bytes whose Base64 uses + and /
    }
    std::string urlSafeKey = platform::Base64::encode(key);
    for (char& c : urlSafeKey) {
        c = c == '+' ? '-' : c == '/' ? '_' : c;
    }
    // 64 bytes make 22 groups of four characters, padding included, so the key passed in is
    // URL-safe but still padded.
    ASSERT_EQ(urlSafeKey.size(), 88u);
    struct Case {
        std::string userID;
        std::string timestamp;
    };
    for (const Case& c : {Case{"USER-1", "1500000000"}, Case{"", "42"}, Case{"Zoë Ångström", "1700000000"}}) {
        SCOPED_TRACE(c.userID);
        auto headers = auth->authenticationHeadersForRequestID("REQ", c.userID, "client-id", urlSafeKey, c.timestamp);
        ASSERT_TRUE(headers);
        ASSERT_EQ(headers->size(), 2u);
        EXPECT_EQ(headers->at("Quillo-Request-Authentication"), c.userID + ";REQ");
        // The signed message has no separator before the timestamp: "USER-1;REQ1500000000". An
        // empty user still leaves the semicolon, giving ";REQ42".
        const std::string signature = expectedSignature(key, c.userID + ";REQ" + c.timestamp);
        EXPECT_EQ(signature.size(), 44u);
        EXPECT_EQ(headers->at("Quillo-Client-Authentication"), "client-id;" + c.timestamp + ";" + signature);
    }
    // The integer overload must write the timestamp as plain decimal digits; the 13 characters
    // compared are "C", two semicolons and ten digits.
    auto numeric = auth->authenticationHeadersForRequestID("R", "U", "C", urlSafeKey, std::int64_t{1500000000});
    ASSERT_TRUE(numeric);
    EXPECT_EQ(numeric->at("Quillo-Client-Authentication").substr(0, 13), "C;1500000000;");
}

TEST(Authentication, SigningAddsToExistingHeadersAndRefusesABadKey) {
    auto auth = VQAuthenticationManager::instance();
    platform::URLRequest request("https://example.invalid/q");
    request.setValueForHTTPHeaderField("earlier", "Quillo-Request-Authentication");
    ASSERT_TRUE(auth->signRequest(request, "R", "U", "C", "AAAA", "1"));
    // An existing value is kept and the new one joined to it with a comma, not written over it.
    EXPECT_EQ(request.valueForHTTPHeaderField("Quillo-Request-Authentication"), "earlier, U;R");
    EXPECT_TRUE(request.valueForHTTPHeaderField("Quillo-Client-Authentication").has_value());

    // Each key breaks strict Base64 in its own way: foreign characters, missing padding, padding
    // inside a group, a trailing newline, and data after the padding.
    for (const char* badKey : {"not base64!", "AAA", "AA=A", "AAAA\n", "AA==AA=="}) {
        SCOPED_TRACE(badKey);
        platform::URLRequest untouched("https://example.invalid/q");
        auto status = auth->signRequest(untouched, "R", "U", "C", badKey, "1");
        ASSERT_FALSE(status);
        EXPECT_EQ(status.error().domain, VQAuthenticationManager::kErrorDomain);
        // The error text must not repeat the key, as it could end up in a log.
        EXPECT_EQ(status.error().description.find(badKey), std::string::npos);
        // A refused key leaves no header behind, so a request is never half signed.
        EXPECT_TRUE(untouched.allHTTPHeaderFields().empty());
    }
}

TEST(Authentication, RequestIDsAreFreshUpperCaseUUIDs) {
    auto auth = VQAuthenticationManager::instance();
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        std::string id = auth->requestID();
        EXPECT_EQ(id.size(), 36u);
        // A lowercase hex digit would show up here; the length of 36 is 32 digits and four
        // hyphens.
        EXPECT_EQ(id.find_first_of("abcdef"), std::string::npos);
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 100u);
}

TEST(URLEncoder, EncodesEveryByteOutsideTheUnreservedSet) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Encoding works on bytes, so a two-byte UTF-8 character becomes two escapes, and an existing
    // % is escaped like other reserved bytes.
    for (Case c : {Case{"", ""}, Case{"a b", "a%20b"}, Case{"a/b", "a%2Fb"}, Case{"\xC3\xBC", "%C3%BC"},
                   Case{"1+1*2%", "1%2B1%2A2%25"}, Case{"-._~AZaz09", "-._~AZaz09"}, Case{"?&=#", "%3F%26%3D%23"}}) {
        EXPECT_EQ(VQURLEncoder::RFC3986EncodedStringForString(c.in), c.out) << c.in;
    }
}

TEST(StrictBase64, PaddingIsRequiredAndNothingElseIsSkipped) {
    EXPECT_EQ(platform::Base64::decodeStrict("aGk=").valueOr({}), (platform::Data{'h', 'i'}));
    // The fallback differs from the expected empty result, so a failed decode cannot pass as a
    // successful one.
    EXPECT_EQ(platform::Base64::decodeStrict("").valueOr({1}), platform::Data{});
    EXPECT_EQ(platform::Base64::encode({'h', 'i'}), "aGk=");
    // The last entry uses the URL-safe alphabet, which is refused here; such text has to be
    // converted before decoding.
    for (const char* bad : {"aGk", "aG k=", "a=Gk", "aGk==", "aGk=\n", "====", "aGk-"}) {
        EXPECT_FALSE(platform::Base64::decodeStrict(bad)) << bad;
    }
}

TEST(GZipCompressor, RoundTripAgainstZlibInBoundedPieces) {
    const platform::Data input = text(2000);
    VQGZipCompressor compressor(true);
    platform::Data compressed;
    std::size_t largest = 0;
    ASSERT_TRUE(compressor.compressData(input, [&](const platform::Data& piece) {
        largest = std::max(largest, piece.size());
        compressed.insert(compressed.end(), piece.begin(), piece.end());
    }));
    EXPECT_LE(largest, 512u);
    ASSERT_GE(compressed.size(), 2u);
    EXPECT_EQ(compressed[0], 0x1f);
    EXPECT_EQ(compressed[1], 0x8b);
    EXPECT_EQ(gunzipWithZlib(compressed), input);
    // One member per compressor.
    bool more = false;
    // A finished compressor refuses further input and must not call back with any output.
    EXPECT_FALSE(compressor.compressData(input, [&](const platform::Data&) { more = true; }));
    EXPECT_FALSE(more);

    VQGZipCompressor decompressor(false);
    platform::Data back;
    ASSERT_TRUE(decompressor.decompressData(gzipWithZlib(input), [&](const platform::Data& piece) {
        EXPECT_LE(piece.size(), 512u);
        back.insert(back.end(), piece.begin(), piece.end());
    }));
    EXPECT_EQ(back, input);
    EXPECT_TRUE(decompressor.outputComplete());
}

TEST(GZipCompressor, FedOneByteAtATimeInflatesTheSame) {
    // 0, 512 and 1024 fall exactly on the 512-byte piece size, where a final flush is easily lost
    // or doubled; 5000 leaves a partial piece.
    for (std::size_t size : {0u, 512u, 1024u, 5000u}) {
        SCOPED_TRACE(size);
        const platform::Data input = text(size);
        platform::Data member = gzipWithZlib(input);
        member.insert(member.end(), {1, 2, 3}); // after the member's end: ignored
        VQGZipCompressor decompressor(false);
        platform::Data out;
        for (std::uint8_t byte : member) {
            // Calls made after the member has ended must still succeed, as the three extra bytes
            // also pass through here.
            ASSERT_TRUE(decompressor.decompressData(
                {byte}, [&](const platform::Data& piece) { out.insert(out.end(), piece.begin(), piece.end()); }));
        }
        EXPECT_EQ(out, input);
    }
}

TEST(GZipCompressor, CorruptInputIsAnErrorAndStaysOne) {
    platform::Data member = gzipWithZlib(text(3000));
    platform::Data corrupt = member;
    corrupt[member.size() / 2] ^= 0xff;
    corrupt[member.size() / 2 + 1] ^= 0x55;
    platform::Data wrongTrailer = member;
    // The gzip trailer is four checksum bytes and four length bytes, so six from the end is the
    // third checksum byte. The data itself inflates correctly and only the final check can fail.
    wrongTrailer[member.size() - 6] ^= 1; // the checksum
    for (const auto& data : {platform::Data{'n', 'o', 't', ' ', 'g', 'z', 'i', 'p'}, corrupt, wrongTrailer}) {
        VQGZipCompressor decompressor(false);
        auto status = decompressor.decompressData(data, nullptr);
        ASSERT_FALSE(status);
        EXPECT_EQ(status.error().domain, VQGZipCompressor::kErrorDomain);
        // Even an intact member is refused after an error, so a caller needs a new object to start
        // again.
        EXPECT_FALSE(decompressor.decompressData(member, nullptr));
    }
    VQGZipCompressor empty(true);
    bool called = false;
    // Empty input succeeds without producing a member, unlike zlib, which writes a header and
    // trailer for it.
    EXPECT_TRUE(empty.compressData({}, [&](const platform::Data&) { called = true; }));
    EXPECT_FALSE(called);
}
