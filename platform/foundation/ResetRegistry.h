#pragma once

namespace platform {

// Every piece of process-wide state (a singleton, a test override) registers how to return to
// its first state. The test environment runs them all when a test starts and when it ends, so
// no test sees another's state and fixtures list no resets by hand.
class ResetRegistry {
public:
    using Reset = void (*)();

    // Returns true so a namespace-scope constant can register at load time:
    //   [[maybe_unused]] const bool registered = platform::ResetRegistry::add(&Thing::resetForTesting);
    static bool add(Reset reset);
    // Runs every registered reset, each once, in the order they registered.
    static void resetAll();
};

} // namespace platform
