#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Which URLs some application of this system can open: those whose scheme has a registered
// handler. The desktop's default handlers open web and mail addresses; other schemes are
// registered by whoever installs a handler for them.
class URLHandlers {
public:
    static bool canOpenURL(std::string_view urlText);
    static void registerScheme(std::string scheme);
    static void unregisterScheme(std::string_view scheme);
    // Hands the URL to the handler of its scheme; false when none opens it. This stand-in starts
    // no other program: it keeps the URLs it handed over, oldest first.
    static bool openURL(std::string_view urlText);
    static std::vector<std::string> openedURLs();
    // Hands the URL over as openURL does and tells the outcome on the main queue. Every URL
    // asked for is kept (requestedURLs), opened or not: what a share tried to open.
    static void openURL(std::string urlText, std::function<void(bool success)> completion);
    static std::vector<std::string> requestedURLs();
    static void resetForTesting();
};

} // namespace platform
