#pragma once

#include "platform/foundation/Error.h"

#include <optional>
#include <string>

namespace platform {

// Hands a web address to the desktop, which gives it to the user's browser or share service:
// through xdg-open, which itself goes through the freedesktop portal inside a sandbox. The address
// is one argument of the opener, never part of a command line a shell reads. Any thread.
class DesktopOpener {
public:
    static constexpr const char* kErrorDomain = "DesktopOpenerErrorDomain";
    enum Code : long { NotAWebAddress = 1, NoOpener = 2, NotStarted = 3 };

    // The opener found on PATH, none when the desktop has none.
    static std::optional<std::string> openerPath();
    // Starts the opener on the address and does not wait for it; an error for an address other
    // than http(s) or one with control characters, when no opener is installed, or when it
    // could not be started.
    static std::optional<Error> openURL(const std::string& url);
};

} // namespace platform
