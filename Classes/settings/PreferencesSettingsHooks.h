#pragma once

#include "platform/foundation/Error.h"
#include "platform/ui/ViewController.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class NavigationController;
}

// What the main settings screen reaches in areas that install themselves later (streaming
// services, the social network for sharing, the voice assistant, list and browser screens).
// Unset hooks answer "not offered" and do nothing, so the screen shows only what exists.
struct PreferencesSettingsHooks {
    using Done = std::function<void(bool success)>;

    // Streaming-service manager: types 1 (own-account service) and 2 (system music service).
    std::function<bool(int type)> isStreamingServiceAvailable;
    std::function<int()> activeStreamingServiceType; // 0: none
    std::function<bool()> autoAddToPlaylist;
    std::function<void(bool)> setAutoAddToPlaylist;
    std::function<void(int type, Done)> connectStreamingService;
    std::function<void(Done)> disconnectActiveStreamingService; // reports it to the server
    // The own-account streaming service's account, in place of the session's (tests).
    struct StreamingAccount {
        bool isLoggedIn = false;
        bool premiumUser = false;
        std::string displayName;
    };
    std::function<StreamingAccount()> streamingAccount;
    // Notifications after which the table reloads (active service and availability changes).
    std::vector<std::string> streamingNotificationNames;

    // The social network used for sharing.
    std::function<bool()> socialIsAuthorizedForShare;
    std::function<std::string()> socialProfileUserID;
    // Whether the last link ended because the network refused it.
    std::function<bool()> socialLinkRejected;
    // Asks the network whether it still takes the link, and for its account's name; `done` runs
    // on the main queue.
    std::function<void(std::function<void()> done)> socialCheckLink;
    // The completion may run on any thread.
    std::function<void(std::function<void(std::optional<platform::Error>)>)> socialAuthorizeForShare;
    std::function<void()> socialDeauthorize;

    // The voice assistant.
    std::function<bool()> quilloEnabledByServer;
    std::function<bool()> spokenResponseEnabled;
    std::function<void(bool)> setSpokenResponseEnabled;

    // Screens and flows of other areas.
    std::function<platform::ViewControllerPtr()> makeAutoShareSettingsScreen;
    std::function<platform::ViewControllerPtr()> makeEditAccountScreen;
    std::function<platform::ViewControllerPtr()> makeQuillonetHelpPage;
    std::function<platform::ViewControllerPtr(const std::string& url, const std::string& title)> makeBrowser;
    // Mails all favourites; `finished` runs when the export ends.
    std::function<void(const std::shared_ptr<platform::NavigationController>&, std::function<void()> finished)> emailAllBookmarks;
    std::function<void(bool createAccount)> startSignInFlow;

    static PreferencesSettingsHooks& current();
    static void resetForTesting();
};
