#include "library/VQFoundation/NSData+Base64.h"
#include "library/VQFoundation/VQFBase64Codec.h"
#include "support/TextBytes.h"

#include <gtest/gtest.h>

#include <string>

using platform::Data;

namespace {

using testsupport::bytes;

} // namespace

TEST(Base64, EncodesWithPaddingInBothAlphabets) {
    struct Case {
        Data input;
        std::string standard;
        std::string urlSafe;
    };
    const Case cases[] = {
        {{}, "", ""},
        {bytes("f"), "Zg==", "Zg=="},
        {bytes("fo"), "Zm8=", "Zm8="},
        {bytes("foo"), "Zm9v", "Zm9v"},
        {bytes("foobar"), "Zm9vYmFy", "Zm9vYmFy"},
        {{0xFB, 0xFF}, "+/8=", "-_8="},
        {{0xFB, 0xFF, 0xBF}, "+/+/", "-_-_"},
    };
    const auto codec = VQFBase64Codec::codec();
    for (const Case& c : cases) {
        EXPECT_EQ(base64EncodedString(c.input), c.standard);
        EXPECT_EQ(codec->base64EncodeBytes(c.input), c.standard);
        EXPECT_EQ(codec->urlSafebase64EncodeBytes(c.input), c.urlSafe);
    }
    EXPECT_EQ(codec->base64Encode("h\xC3\xA9llo"), "aMOpbGxv");
}

TEST(Base64, CodecDecoderSkipsForeignCharactersAndDropsCutGroups) {
    struct Case {
        const char* input;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"Zm9vYmFy", "foobar"},
        {" Zm9v\r\nYm\tFy\n", "foobar"},
        {"Zm-9v_YmFy", "foobar"}, // URL-safe characters are not part of this alphabet
        {"Zm9vYg==Zm9v", "foob"}, // nothing after the first "=" is read
        {"Zm9vYmE=", "fooba"},
        {"Zm9vYg", "foo"}, // unpadded final group dropped
        {"Zm9vYmE", "foo"},
        {"Zm9v=", "foo"},
        {"Zm9vY=", "foo`"}, // a lone value still gives one byte
        {"aMOpbGxv", "h\xC3\xA9llo"},
        {"//4=", std::nullopt}, // 0xFF 0xFE is not UTF-8
        {"Zm9v\xC3\xA9", ""},   // text that is not ASCII gives nothing
        {"", ""},
    };
    const auto codec = VQFBase64Codec::codec();
    for (const Case& c : cases) {
        EXPECT_EQ(codec->base64Decode(c.input), c.expected) << c.input;
    }
}

TEST(Base64, DataDecoderFailsOnPrematureEnd) {
    struct Case {
        const char* input;
        std::optional<std::string> expected; // none: "Premature end of Base64 string"
    };
    const Case cases[] = {
        {"", ""},
        {"Zm9vYmFy", "foobar"},
        {"Zm9v\nYmFy ", "foobar"},
        {"Zm9vYg==", "foob"},
        {"Zm9vYg==garbage", "foob"},
        {"Zm9vYmE=", "fooba"},
        {"Zm9vY===", "foo"}, // "=" second in a group ends without output
        {"Zm9vYg", std::nullopt},
        {"Zm9vYg=", std::nullopt},
        {"Zm9vYmE", std::nullopt},
        {"Zm9vY", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto result = dataFromBase64String(c.input);
        if (c.expected) {
            ASSERT_TRUE(result.ok()) << c.input;
            EXPECT_EQ(result.value(), bytes(*c.expected)) << c.input;
        } else {
            ASSERT_FALSE(result.ok()) << c.input;
            EXPECT_EQ(result.error().domain, "Base64Error");
            EXPECT_EQ(result.error().description, "Premature end of Base64 string");
        }
    }
}

TEST(Base64, RoundTripsEveryByte) {
    Data all(256);
    for (int i = 0; i < 256; ++i) {
        all[i] = static_cast<std::uint8_t>(i);
    }
    for (std::size_t length : {253u, 254u, 255u, 256u}) {
        const Data input(all.begin(), all.begin() + length);
        const auto decoded = dataFromBase64String(base64EncodedString(input));
        ASSERT_TRUE(decoded.ok());
        EXPECT_EQ(decoded.value(), input);
    }
}

TEST(VQFBase64Codec, Rot13RotatesLettersOnly) {
    const auto codec = VQFBase64Codec::codec();
    EXPECT_EQ(codec->rot13String("Hello, World! az AZ 09"), "Uryyb, Jbeyq! nm NM 09");
    EXPECT_EQ(codec->rot13String(codec->rot13String("Round Trip")), "Round Trip");
}
