#pragma once

#include "Classes/streaming/VQUStreamingService.h"
#include "Classes/streaming/VQUStreamingServiceType.h"
#include "platform/foundation/SequenceChecker.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Which streaming service is connected (one at a time, kept only in the user defaults), the
// switch and disconnection of services (told to the server, resetting the default player when
// it was the service's), and the auto-add setting kept in step with the user's account. Main
// thread.
class VQUStreamingServiceManager : public std::enable_shared_from_this<VQUStreamingServiceManager> {
public:
    using Completion = std::function<void(bool success)>;

    static constexpr const char* activeServiceChanged = "activeServiceChanged";
    static constexpr const char* serviceAvailabilityChanged = "serviceAvailabilityChanged";
    static constexpr const char* kActiveServiceDefaultsKey = "streamingServicesUserDefaultsKey";
    static constexpr const char* kAutoAddDefaultsKey = "autoAddToPlaylistUserDefaultsKey";
    static constexpr const char* kLegacyAutoAddDefaultsKey = "auto_add_spotify_playlist_enabled";

    static std::shared_ptr<VQUStreamingServiceManager> sharedInstance();
    // Also forgets the two shared services.
    static void resetForTesting();

    // Moves the older auto-add key over, once.
    VQUStreamingServiceManager();

    // A stored value that names no service reads as none.
    VQUStreamingServiceType activeServiceType() const;
    // Stores the type only; nothing is disconnected or posted.
    void setActiveServiceType(VQUStreamingServiceType type);
    std::shared_ptr<VQUStreamingService> activeService() const;
    // Type 0 gives a new plain service on every call.
    std::shared_ptr<VQUStreamingService> streamingServiceWithServiceType(VQUStreamingServiceType type) const;
    // Exact, case-sensitive match on the type string.
    std::shared_ptr<VQUStreamingService> streamingServiceWithTypeString(const std::string& typeString) const;
    std::vector<std::shared_ptr<VQUStreamingService>> availableServices() const;
    // The player of that type has the service's name (case aside); no service matches nothing.
    static bool serviceMatchesPlayerType(const VQUStreamingService& service, std::int64_t playerType);

    void setActiveServiceTypeDisconnectingCurrentWithActiveServiceType(VQUStreamingServiceType type, Completion completion);
    void disconnectActiveServiceWithReportToServer(bool report, Completion completion);

    bool autoAddToPlaylist() const;
    void setAutoAddToPlaylist(bool on);

    // Shows the playlist-service chooser over the app-wide window (installed by the screens that
    // make it); the chooser answers through finishChoosingPlaylistService.
    using PlaylistServiceChooser = std::function<void(const std::optional<std::string>& trackIDForLogging)>;
    static void setPlaylistServiceChooser(PlaylistServiceChooser chooser);
    // With a connectable service and a chooser, keeps the flag and the completion (dropping an
    // earlier one unheard) and shows the chooser; otherwise nothing can be chosen and the
    // completion hears false at once.
    void choosePlaylistServiceWithTrackIDForLogging(const std::optional<std::string>& trackID,
                                                    bool continueConnectingUponSelection, Completion completion);
    bool continueConnectingUponSelection() const { return continueConnectingUponSelection_; }
    // Whether a service was chosen and connected; the open request's completion runs once.
    void finishChoosingPlaylistService(bool success);

private:
    void disconnectOnServer(const std::shared_ptr<VQUStreamingService>& service, Completion completion);
    // The local disconnection's outcome, then the default player, type 0 and the notification.
    void finishDisconnecting(const std::shared_ptr<VQUStreamingService>& service, bool report, Completion next);
    void sendAutoAddSetting(bool on);

    bool continueConnectingUponSelection_ = false;
    Completion chooserCompletion_;
    platform::SequenceChecker sequence_;
};
