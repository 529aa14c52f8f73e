#pragma once

#include "platform/foundation/Value.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Digests, message authentication and random bytes through OpenSSL.
class Hashing {
public:
    // Lower-case hexadecimal digests.
    static std::string md5Hex(const Data& bytes);
    static std::string md5Hex(std::string_view text);
    static std::string sha1Hex(const Data& bytes);
    static std::string sha1Hex(std::string_view text);

    // Raw 32-byte digests.
    static Data sha256(const Data& bytes);
    static Data sha256(std::string_view text);
    static Data hmacSha256(const Data& key, const Data& message);
    static Data hmacSha256(std::string_view key, std::string_view message);

    // Bytes from the system's cryptographic generator. A generator that cannot deliver ends
    // the program: there is no safe fallback.
    static Data randomBytes(std::size_t count);
    // Readies that generator on a global queue: its first use sets up the crypto library and
    // seeds it (some 2 ms), which the first caller would otherwise wait for. Any thread.
    static void prepareRandomBytes();

    static std::string hexString(const Data& bytes); // lower case
};

} // namespace platform
