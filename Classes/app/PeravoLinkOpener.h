#pragma once

#include <functional>
#include <memory>
#include <string>

// Opens a link in the running application: its own links, mail and the social relay as the
// central controller takes them, any other through the request the link manager picks.
// Tells what was opened once the request has finished. Main thread, after launch.
class PeravoLinkOpener {
public:
    struct Opened {
        bool taken = false;  // some request took the link
        bool opened = false; // and opened something with it
        bool byCentralController = false;
        std::string requestClass;
        std::string outcome;
    };
    using Completion = std::function<void(const Opened&)>;

    // The completion runs on the main queue; at once when nothing takes the link.
    static void open(const std::string& urlStr, Completion completion);
    // "<link>: <outcome>" (what it opened, or why it opened nothing), or that no request takes it.
    static std::string describe(const std::string& urlStr, const Opened& opened);
};
