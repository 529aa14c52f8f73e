#pragma once

#include <string>
#include <string_view>

namespace platform {

// Which URLs some application of this system can open: those whose scheme has a registered
// handler. The desktop's default handlers open web and mail addresses; other schemes are
// registered by whoever installs a handler for them.
class URLHandlers {
public:
    static bool canOpenURL(std::string_view urlText);
    static void registerScheme(std::string scheme);
    static void unregisterScheme(std::string_view scheme);
    static void resetForTesting();
};

} // namespace platform
