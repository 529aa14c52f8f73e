/*
 * Checks hash, HMAC, random-byte and UUID results against published digests, length and uniqueness
 * checks, and a text pattern. Text and byte-buffer inputs go through separate overloads that must
 * agree.
 */
#include "platform/foundation/Hashing.h"
#include "platform/foundation/UUID.h"
#include "support/TextBytes.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

using platform::Data;
using platform::Hashing;

namespace {
using testsupport::bytes;
} // namespace

TEST(Hashing, DigestsMatchKnownVectors) {
    EXPECT_EQ(Hashing::md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Hashing::md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Hashing::md5Hex(bytes("abc")), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Hashing::sha1Hex("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
    // The explicit length of 2 keeps the leading zero byte, which would end a C string and leave
    // an empty view.
    EXPECT_EQ(Hashing::sha1Hex(Data{0, 0x80}), Hashing::sha1Hex(std::string_view("\0\x80", 2)));
    EXPECT_EQ(Hashing::hexString(Hashing::sha256("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Hashing::sha256(bytes("abc")), Hashing::sha256("abc"));
    // RFC 4231, test cases 2 and 6 (a key longer than the block).
    EXPECT_EQ(Hashing::hexString(Hashing::hmacSha256("Jefe", "what do ya want for nothing?")),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
    // A 131-byte key exceeds SHA-256's 64-byte block, so HMAC must hash the key before padding it.
    EXPECT_EQ(
        Hashing::hexString(Hashing::hmacSha256(Data(131, 0xaa), bytes("Test Using Larger Than Block-Size Key - Hash Key First"))),
        "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54");
}

TEST(Hashing, RandomBytesAndUUIDs) {
    EXPECT_TRUE(Hashing::randomBytes(0).empty());
    Data a = Hashing::randomBytes(32), b = Hashing::randomBytes(32);
    EXPECT_EQ(a.size(), 32u);
    EXPECT_NE(a, b);

    // The fixed 4 is the version digit, and 8, 9, A or B carries the two variant bits.
    const std::regex form("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}");
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        std::string text = platform::UUID().UUIDString();
        EXPECT_TRUE(std::regex_match(text, form)) << text;
        seen.insert(text);
    }
    EXPECT_EQ(seen.size(), 100u);
    // Given bytes print unchanged: the third group stays DEF0 and is not forced to begin with 4.
    platform::UUID::Bytes fixed{0x12, 0x34, 0x56, 0x78, 0x9a, 0xbc, 0xde, 0xf0, 0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef};
    EXPECT_EQ(platform::UUID(fixed).UUIDString(), "12345678-9ABC-DEF0-0123-456789ABCDEF");
}
