/*
 * Fills the identifier from Hashing's random bytes, stamps the version and variant bits over them,
 * and writes it out as hexadecimal text.
 */
#include "platform/foundation/UUID.h"

#include "platform/foundation/Hashing.h"

#include <algorithm>

namespace platform {

UUID::UUID() {
    Data random = Hashing::randomBytes(bytes_.size());
    std::copy(random.begin(), random.end(), bytes_.begin());
    bytes_[6] = static_cast<std::uint8_t>((bytes_[6] & 0x0F) | 0x40); // version 4
    bytes_[8] = static_cast<std::uint8_t>((bytes_[8] & 0x3F) | 0x80); // variant 10xx
}

std::string UUID::UUIDString() const {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    out.reserve(36);
    for (std::size_t i = 0; i < bytes_.size(); ++i) {
        // The dashes go before these bytes: 32 digits and 4 dashes make the 36 characters
        // reserved.
        if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
        out += digits[bytes_[i] >> 4];
        out += digits[bytes_[i] & 15];
    }
    return out;
}

} // namespace platform
