#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace platform {

// A random (version 4) universally unique identifier.
class UUID {
public:
    using Bytes = std::array<std::uint8_t, 16>;

    UUID(); // a fresh random identifier
    explicit UUID(const Bytes& bytes) : bytes_(bytes) {}

    // Upper-case hexadecimal in 8-4-4-4-12 groups.
    std::string UUIDString() const;
    const Bytes& bytes() const { return bytes_; }

    bool operator==(const UUID&) const = default;

private:
    Bytes bytes_{};
};

} // namespace platform
