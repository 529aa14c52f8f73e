#pragma once

#include <functional>
#include <memory>

class PeravoExternalLink;

// What the info screens reach of the application shell above them; the launch installs it.
// Until then footer links and help open nothing.
struct VQUInfoScreenHooks {
    // Hands the link to the session's link-request manager.
    std::function<void(const std::shared_ptr<PeravoExternalLink>&)> submitExternalLink;
    // Pushes the in-app browser with the session's help document, animated.
    std::function<void()> pushHelpBrowser;

    static const VQUInfoScreenHooks& current();
    static void install(VQUInfoScreenHooks hooks);
    static void resetForTesting();
};
