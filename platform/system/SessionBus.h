#pragma once

#include <string>

namespace platform {

// The desktop's session message bus as the libraries in this process find it (the window's
// input methods through SDL, the keyring through libsecret). Called once by a program's main
// function on the main thread, before any other thread starts: it may change the environment.
class SessionBus {
public:
    // The address a session bus library reads, and what it is set to where the user runs none.
    static constexpr const char* kAddressVariable = "DBUS_SESSION_BUS_ADDRESS";
    static constexpr const char* kNoBus = "disabled:";

    // Where no session bus runs (no address named, no user bus socket), says so in the
    // environment. Without it the D-Bus libraries start one themselves: they fork this threaded
    // process for dbus-launch and block the calling thread on its pipe, a child stuck before
    // exec holding the window's first frame forever.
    static void keepFromStartingOne();
    // The value keepFromStartingOne gives the address variable, from the address and the user's
    // runtime folder as the environment has them (null when unset); null to leave it as it is.
    [[nodiscard]] static const char* addressFor(const char* address, const char* runtimeDirectory);
    // Whether the environment names a bus to connect to.
    [[nodiscard]] static bool named();
};

} // namespace platform
