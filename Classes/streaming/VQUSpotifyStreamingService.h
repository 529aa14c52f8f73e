#pragma once

#include "Classes/app/VQUWindowViewController.h"
#include "Classes/streaming/VQUStreamingService.h"

#include <functional>
#include <memory>

class VQUConnectToSpotifyServices;
class VQUGlobalUITaskAddTrackToSpotifyPlaylist;
class VQUGlobalUITaskConnectToSpotify;
class VQUStreamingServiceConnectViewController;

// The own-account streaming service: offered by the session document, named "spotify" towards
// the server. Connecting shows the connect popup, or starts the connect task at once, or signs
// in silently with a link the account server kept, as the options say; one connect completion
// is held at a time, a newer connect replacing it unheard. Disconnecting signs the account out.
// Adding a track runs the add-to-playlist task with a progress entry, after asking the user to
// reconnect when the stored credential is gone. Main thread.
class VQUSpotifyStreamingService : public VQUStreamingService, public VQUWindowViewControllerAlertDelegate {
public:
    static constexpr const char* kEnabledDefaultsKey = "spotify_integration_enabled";
    static constexpr const char* autoAddOptionKey = "autoAddOptionKey";
    // The silent sign-in's options.
    static constexpr const char* credentialsConnectOptionKey = "credentialsConnectOption";
    static constexpr const char* credentialExpirationConnectOptionKey = "credentialExpirationConnectOptionKey";
    static constexpr const char* usernameConnectOptionKey = "usernameConnectOptionKey";
    static constexpr const char* displayNameConnectOptionKey = "displayNameConnectOptionKey";
    static constexpr const char* kConnectPopupPageName = "connectPopup";
    static constexpr unsigned long kAddToPlaylistTaskProgressType = 5;
    static constexpr long kConnectButtonTag = 1;

    static std::shared_ptr<VQUSpotifyStreamingService> sharedInstance();
    // Installs the service handed out from now on (the streaming client's own, or a test's).
    static void setSharedInstance(std::shared_ptr<VQUSpotifyStreamingService> service);
    static void resetForTesting();
    // What the connect task reaches; the session's unless replaced (tests).
    using ConnectServicesMaker = std::function<std::shared_ptr<VQUConnectToSpotifyServices>()>;
    static void setConnectServicesMaker(ConnectServicesMaker maker);

    bool isAvailable() const override;
    VQUStreamingServiceType serviceType() const override { return VQUStreamingServiceType::spotify; }
    std::string typeString() const override;
    std::string displayName() const override { return "Spotify"; }
    void connectWithOptions(const platform::Dictionary& options, Completion completion) override;
    // Reports true whether or not an account was linked.
    void disconnectWithCompletionHandler(Completion completion) override;
    // The completion hears whether the track was added.
    void addToPlaylistWithId(const VQDPlayerItem& item, const platform::Dictionary& options, Completion completion) override;

    const std::shared_ptr<VQUGlobalUITaskConnectToSpotify>& connectToSpotifyTask() const { return connectTask_; }
    const std::shared_ptr<VQUStreamingServiceConnectViewController>& spotifyConnectViewController() const {
        return connectViewController_;
    }
    bool hasConnectCompletion() const { return static_cast<bool>(connectCompletion_); }

    // The popup's actions and the window controller's calls about it.
    void connectButtonTapped();
    void dismissButtonTapped();
    void alertViewControllerDidDismissByCancellationPolicy(const platform::ViewControllerPtr& alert, int policy) override;
    void didDismissAlertViewController(const platform::ViewControllerPtr& alert) override;
    // The connect task's end: the completion hears whether an account is signed in now.
    void connectTaskFinished();

protected:
    std::string trackNotAvailableMessage() const override;

private:
    void presentConnectPopup();
    void startConnectTask();
    void signInSilently(const platform::Dictionary& options, Completion completion);
    void callConnectCompletion(bool connected);
    void logConnectPopupEvent(const char* element, const char* impression) const;
    void addTrack(const VQDPlayerItem& item, bool autoAdd, bool mayReconnect, Completion completion);
    void showReconnectAlert(const VQDPlayerItem& item, bool autoAdd, Completion completion);
    void addTaskFinished(const std::weak_ptr<VQUGlobalUITaskAddTrackToSpotifyPlaylist>& task, Completion completion);
    std::weak_ptr<VQUSpotifyStreamingService> weakSelf();

    std::shared_ptr<VQUGlobalUITaskConnectToSpotify> connectTask_;
    Completion connectCompletion_;
    std::shared_ptr<VQUStreamingServiceConnectViewController> connectViewController_;
};
