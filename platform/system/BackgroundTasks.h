#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace platform {

// Work the application asks to finish after it has left the foreground. Without a display
// nothing suspends the process, so a task runs until it is ended; the platform's expiry is
// fired by expireAllForTesting, which calls each open task's handler once.
class BackgroundTasks {
public:
    using Identifier = std::uint64_t;
    static constexpr Identifier kInvalid = 0;

    static Identifier begin(std::string name, std::function<void()> expirationHandler);
    // Ending an unknown or already ended task does nothing.
    static void end(Identifier identifier);
    static std::size_t activeCount();
    static bool isActive(Identifier identifier);

    static void expireAllForTesting();
    static void resetForTesting();
};

} // namespace platform
