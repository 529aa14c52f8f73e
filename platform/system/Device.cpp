/*
 * Keeps one process-wide record of device facts behind a mutex. Readers get a copy of the whole
 * record, and the setters change it in place through update(). The record is filled on first use
 * from uname() and the defaults in the header.
 */
#include "platform/system/Device.h"

#include "platform/foundation/UUID.h"

#include <sys/utsname.h>

#include "platform/foundation/ResetRegistry.h"
#include <mutex>

namespace platform {
namespace {

Device::Facts defaults() {
    Device::Facts facts;
    utsname name{};
    if (uname(&name) == 0) {
        facts.machineIdentifier = name.machine;
        // An empty host name leaves the default name in place.
        if (name.nodename[0]) facts.name = name.nodename;
    }
    // Static, so a reset brings back the same two identifiers instead of making new ones.
    static const std::string vendor = UUID().UUIDString();
    static const std::string advertising = UUID().UUIDString();
    facts.identifierForVendor = vendor;
    facts.advertisingIdentifier = advertising;
    return facts;
}

std::mutex deviceMutex;
// The caller must hold deviceMutex for as long as it uses the reference.
Device::Facts& facts() {
    static Device::Facts current = defaults();
    return current;
}

template <typename F>
void update(F change) {
    // The mutex is not recursive: a change that called current() or a setter would deadlock.
    std::lock_guard lock(deviceMutex);
    change(facts());
}

} // namespace

Device::Facts Device::current() {
    std::lock_guard lock(deviceMutex);
    return facts();
}

void Device::setModel(std::string model) {
    update([&](Facts& f) { f.model = std::move(model); });
}

void Device::setMachineIdentifier(std::optional<std::string> identifier) {
    update([&](Facts& f) { f.machineIdentifier = std::move(identifier); });
}

void Device::setUserInterfaceIdiom(UserInterfaceIdiom idiom) {
    update([&](Facts& f) { f.idiom = idiom; });
}

void Device::setSystemVersion(std::string version) {
    update([&](Facts& f) { f.systemVersion = std::move(version); });
}

std::optional<std::string> Device::advertisingIdentifier() {
    // One copy serves both tests, so the identifier and the tracking flag belong to the same
    // moment. An absent identifier stays absent even with tracking off.
    auto facts = current();
    if (facts.advertisingIdentifier && !facts.advertisingTrackingEnabled) return std::string(kZeroIdentifier);
    return facts.advertisingIdentifier;
}

void Device::setIdentifierForVendor(std::optional<std::string> identifier) {
    update([&](Facts& f) { f.identifierForVendor = std::move(identifier); });
}

void Device::setAdvertisingIdentifier(std::optional<std::string> identifier) {
    update([&](Facts& f) { f.advertisingIdentifier = std::move(identifier); });
}

void Device::setAdvertisingTrackingEnabled(bool enabled) {
    update([&](Facts& f) { f.advertisingTrackingEnabled = enabled; });
}

void Device::resetForTesting() {
    update([](Facts& f) { f = defaults(); });
}

} // namespace platform

namespace {
// Registered during static initialization, before any test can ask for a reset.
[[maybe_unused]] const bool kDeviceResetRegistered = platform::ResetRegistry::add(&platform::Device::resetForTesting);
} // namespace
