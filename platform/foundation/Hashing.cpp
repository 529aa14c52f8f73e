/*
 * Turns byte ranges into digests and authentication codes through OpenSSL, and draws random bytes
 * from it. The public overloads differ only in their input type: each passes pointer and length to
 * one of two helpers, and the hex forms send the result through hexString. The helpers report an
 * OpenSSL failure as empty data, whereas randomBytes ends the process instead of returning.
 */
#include "platform/foundation/Hashing.h"

#include "platform/foundation/DispatchQueue.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {

// Queue threads live until the process ends and may still hash or draw random bytes while it
// exits; OpenSSL's clean-up at exit would free the locks and tables they use under them.
const bool openSSLKeptUntilExit = OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr) == 1;

// Empty data means that OpenSSL failed, and the hex forms then give an empty string. The buffer
// starts at the largest digest size and is cut to the size reported, for MD5 from 64 bytes to 16.
Data digest(const EVP_MD* md, const void* bytes, std::size_t length) {
    Data out(EVP_MAX_MD_SIZE);
    unsigned int size = 0;
    if (EVP_Digest(bytes, length, out.data(), &size, md, nullptr) != 1) size = 0;
    out.resize(size);
    return out;
}

Data hmac(const void* key, std::size_t keyLength, const void* message, std::size_t messageLength) {
    Data out(EVP_MAX_MD_SIZE);
    unsigned int size = 0;
    // HMAC takes the key length as an int, so a longer key is refused here instead of being
    // narrowed to a wrong length; the result is then empty.
    if (keyLength > INT_MAX || !HMAC(EVP_sha256(), key, static_cast<int>(keyLength), static_cast<const unsigned char*>(message),
                                     messageLength, out.data(), &size))
        size = 0;
    out.resize(size);
    return out;
}

} // namespace

std::string Hashing::hexString(const Data& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) {
        // High half first: 0xA7 becomes "a7".
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

std::string Hashing::md5Hex(const Data& bytes) { return hexString(digest(EVP_md5(), bytes.data(), bytes.size())); }
std::string Hashing::md5Hex(std::string_view text) { return hexString(digest(EVP_md5(), text.data(), text.size())); }
std::string Hashing::sha1Hex(const Data& bytes) { return hexString(digest(EVP_sha1(), bytes.data(), bytes.size())); }
std::string Hashing::sha1Hex(std::string_view text) { return hexString(digest(EVP_sha1(), text.data(), text.size())); }
Data Hashing::sha256(const Data& bytes) { return digest(EVP_sha256(), bytes.data(), bytes.size()); }
Data Hashing::sha256(std::string_view text) { return digest(EVP_sha256(), text.data(), text.size()); }

Data Hashing::hmacSha256(const Data& key, const Data& message) {
    return hmac(key.data(), key.size(), message.data(), message.size());
}

Data Hashing::hmacSha256(std::string_view key, std::string_view message) {
    return hmac(key.data(), key.size(), message.data(), message.size());
}

void Hashing::prepareRandomBytes() {
    DispatchQueue::global()->async([] {
        unsigned char byte = 0;
        (void)RAND_bytes(&byte, 1); // a failure is the real callers' to report
    });
}

Data Hashing::randomBytes(std::size_t count) {
    Data out(count);
    for (std::size_t done = 0; done < count;) {
        // RAND_bytes takes an int count, so a larger request is filled in pieces; a count of 0
        // skips the loop and gives empty data.
        int chunk = static_cast<int>(std::min<std::size_t>(count - done, INT_MAX));
        if (RAND_bytes(out.data() + done, chunk) != 1) {
            std::fputs("platform: the random generator failed\n", stderr);
            std::abort();
        }
        done += static_cast<std::size_t>(chunk);
    }
    return out;
}

} // namespace platform
