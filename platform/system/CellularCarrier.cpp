/*
 * Holds one optional country code behind a mutex; the reset clears it through the ordinary setter
 * and is registered to run with the other resets.
 */
#include "platform/system/CellularCarrier.h"

#include "platform/foundation/ResetRegistry.h"

#include <mutex>

namespace platform {

namespace {
std::mutex carrierMutex;
std::optional<std::string> carrierCountry;
[[maybe_unused]] const bool kCarrierResetRegistered = ResetRegistry::add(&CellularCarrier::resetForTesting);
} // namespace

std::optional<std::string> CellularCarrier::isoCountryCode() {
    std::lock_guard lock(carrierMutex);
    return carrierCountry;
}

void CellularCarrier::setIsoCountryCode(std::optional<std::string> code) {
    std::lock_guard lock(carrierMutex);
    // The text is stored as given, with no check or change of case.
    carrierCountry = std::move(code);
}

void CellularCarrier::resetForTesting() { setIsoCountryCode(std::nullopt); }

} // namespace platform
