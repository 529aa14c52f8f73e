#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

class PeravoExternalLink;
class VQDImageCache;
class VQDMediaCache;
namespace platform {
class ViewController;
}

// What the info screens reach of the application shell above them; the launch installs it.
// Until then footer links and help open nothing.
struct VQUInfoScreenHooks {
    // Hands the link to the session's link-request manager.
    std::function<void(const std::shared_ptr<PeravoExternalLink>&)> submitExternalLink{};
    // Pushes the in-app browser with the session's help document, animated.
    std::function<void()> pushHelpBrowser{};
    // The session's image cache, for the rows' images (none: rows show their default image).
    std::function<std::shared_ptr<VQDImageCache>()> imageCache{};
    // Opens a server's link through the link manager; a page it opens in the in-app browser gets
    // the title and page name.
    std::function<void(const std::string& url, const std::optional<std::string>& title, const std::string& pageName)> openLink{};
    // Whether an installed application opens the address (the link manager's remembered answer);
    // unset: every address opens.
    std::function<bool(const std::string& url)> canOpenURLString{};
    // The session's media cache, for the track rows' library and preview lookups.
    std::function<std::shared_ptr<VQDMediaCache>()> mediaCache{};
    // The central controller's own handling of an address; true when it took it.
    std::function<bool(const std::string& url)> handleUrlStr{};
    // Hands the address to the system (another application or the browser).
    std::function<void(const std::string& url)> openURLWithSystem{};
    // Submits an own-application link with this query ("page=home_page&autolisten=1").
    std::function<void(const std::string& query)> submitOwnAppLink{};
    // A tablet starts a search from its main screen.
    std::function<void()> startTabletAutoSearch{};
    // Presents the screen that asks for the microphone.
    std::function<void()> presentMicrophonePermission{};
    // Whether the voice assistant started the search just shown (the flag is cleared), and the
    // assistant showing and speaking a text.
    std::function<bool()> takeAssistantInitiatedMusicSearch{};
    std::function<void(const std::shared_ptr<platform::ViewController>& screen, const std::string& text)>
        runSpokenAssistantCommand{};

    static const VQUInfoScreenHooks& current();
    static void install(VQUInfoScreenHooks hooks);
    static void resetForTesting();
};
