#pragma once

#include "platform/foundation/Error.h"

#include <functional>
#include <optional>
#include <string>

namespace platform {

// Hands a web address to the desktop, which gives it to the user's browser or share service:
// through xdg-open, which itself goes through the freedesktop portal inside a sandbox. The address
// is one argument of the opener, never part of a command line a shell reads. Any thread.
class DesktopOpener {
public:
    static constexpr const char* kErrorDomain = "DesktopOpenerErrorDomain";
    enum Code : long { NotAWebAddress = 1, NoOpener = 2, NotStarted = 3, Failed = 4 };
    // How long an opener may run before the address counts as handed on: some openers stay
    // until the browser they started is closed.
    static constexpr double kHandedOnAfter = 3;

    // The opener found on PATH, none when the desktop has none.
    static std::optional<std::string> openerPath();
    // Starts the opener on the address; `finished` runs once on the main queue: with no error
    // once the opener has ended well or still runs after kHandedOnAfter seconds; with an error
    // for an address other than http(s) or one with control characters, when no opener is
    // installed, when it could not be started, or when it ended in failure (no browser).
    static void openURL(const std::string& url, std::function<void(std::optional<Error>)> finished);
};

} // namespace platform
