#pragma once

#include <optional>
#include <string>

namespace platform {

// The cellular carrier of the device. This machine has none unless a test or the host sets one.
class CellularCarrier {
public:
    // The carrier's ISO country code ("us"), absent without a carrier.
    static std::optional<std::string> isoCountryCode();
    static void setIsoCountryCode(std::optional<std::string> code);
    static void resetForTesting();
};

} // namespace platform
