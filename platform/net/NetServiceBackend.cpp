/*
 * Decides which backend services and browsers talk to. A chosen one wins, and without it current()
 * falls back to the process's directory. The choice and the pending wish for multicast DNS are
 * function-local statics that the test functions set back.
 */
#include "platform/net/NetServiceBackend.h"

#include "platform/foundation/ResetRegistry.h"
#include "platform/net/AvahiNetServiceBackend.h"
#include "platform/net/NetServiceDirectory.h"

#include <utility>

namespace platform {

namespace {

std::unique_ptr<NetServiceBackend>& chosen() {
    static std::unique_ptr<NetServiceBackend> backend;
    return backend;
}

bool& multicastOnFirstUse() {
    static bool asked = false;
    return asked;
}

} // namespace

NetServiceBackend& NetServiceBackend::current() {
    // The wish is cleared before connecting, so a daemon that does not answer is tried once and
    // later calls go straight on.
    if (std::exchange(multicastOnFirstUse(), false)) (void)useMulticastDNSIfAvailable();
    if (auto& backend = chosen()) return *backend;
    return NetServiceDirectory::shared();
}

bool NetServiceBackend::useMulticastDNSIfAvailable() {
    auto backend = AvahiNetServiceBackend::connect();
    if (!backend) return false;
    chosen() = std::move(backend);
    return true;
}

void NetServiceBackend::useMulticastDNSOnFirstUse() { multicastOnFirstUse() = true; }

void NetServiceBackend::resetForTesting() {
    multicastOnFirstUse() = false;
    chosen().reset();
}

void NetServiceBackend::setCurrentForTesting(std::unique_ptr<NetServiceBackend> backend) {
    // A wish still pending would let the next current() replace the backend given here.
    multicastOnFirstUse() = false;
    chosen() = std::move(backend);
}

} // namespace platform

namespace {
[[maybe_unused]] const bool kNetServiceBackendResetRegistered =
    platform::ResetRegistry::add(&platform::NetServiceBackend::resetForTesting);
} // namespace
