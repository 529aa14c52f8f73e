#pragma once

#include "PlayerSDK/VQDAudioPlayerBase.h"
#include "library/StreamingClient/StreamingDelegates.h"
#include "library/StreamingClient/StreamingObjects.h"

#include "platform/foundation/SequenceChecker.h"
#include "platform/system/Secret.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class StreamingController;

// The streaming service's player (type 5): signs in with the account's token before each load,
// plays the track's URI through the streaming client and keeps the load, play, pause and stop
// completions until the client confirms them. Main thread, and the client answers there.
class VQDSpotifyPlayer : public VQDAudioPlayerBase,
                         public StreamingStreamingDelegate,
                         public StreamingPlaybackDelegate,
                         public std::enable_shared_from_this<VQDSpotifyPlayer> {
public:
    // What the player acts as: the account's user and its token.
    struct Session {
        std::string username;
        platform::Secret accessToken;
    };
    using SessionCompletion = std::function<void(std::optional<Session>)>;
    // What the player and its service reach above the player library; the streaming area fills
    // them in at launch.
    struct Hooks {
        // A session with a token that has not expired (refreshed first when needed), or none.
        std::function<void(SessionCompletion)> validSession;
    };
    static Hooks& hooks();

    // The client ID the client starts with: the setting, else this one.
    static constexpr const char* kClientIDDefaultsKey = "VQL_sp_clientID";
    static constexpr const char* kDefaultClientID = "e85f2a7c06d94b31f7a2c8e5d1b06f94";
    static std::string clientID();

    static std::shared_ptr<VQDSpotifyPlayer> sharedInstance();
    static void resetForTesting();
    // Starts the client and becomes its listener.
    static std::shared_ptr<VQDSpotifyPlayer> create();

    // A streaming track's playable URI, a text that begins with "spotify:", or a catalogue track's
    // partner "id" for the service; none for anything else.
    static std::optional<std::string> spotifyURIForItem(const std::optional<VQDPlayerItem>& item);
    // The first image wider than the points at the screen's scale, else the last; none for none.
    // The size covers and playlist images are shown at.
    static constexpr double kArtworkPoints = 60;
    static std::optional<StreamingImage> spotifyImageForSize(const std::vector<StreamingImage>& images, double points);
    // The streaming client the player drives: the shared one.
    static std::shared_ptr<StreamingController> client();

    std::int64_t type() const override { return VQDPlayerServiceTypeSpotify; }
    std::int64_t state() const override;
    double currentPlaybackTime() const override;
    void setCurrentPlaybackTime(double seconds) override;
    double playbackDuration() const override;
    void loadItem(const VQDPlayerItem& item, LoadCompletion completion) override;
    void play(Completion completion) override;
    void pause(Completion completion) override;
    void stop(Completion completion) override;
    std::optional<VQDPlayerItem> playableItemForItem(const VQDPlayerItem& item) const override;

    bool isStopped() const { return stopped_; }

    void streamingDidLogin() override;
    void streamingDidReceiveError(const platform::Error& error) override;
    void streamingDidStartPlayingTrack(const std::string& uri) override;
    void streamingDidStopPlayingTrack(const std::string& uri) override;
    void streamingDidChangePlaybackStatus(bool isPlaying) override;

private:
    void reportStateChanged();
    void reportFinished(bool failed);

    platform::SequenceChecker sequence_;
    LoadCompletion loadItemCompletionBlock_;
    Completion stopCompletionBlock_;
    Completion playCompletionBlock_;
    Completion pauseCompletionBlock_;
    bool stopped_ = true;
    bool startedPlayingTrack_ = false;
    std::uint64_t loadGeneration_ = 0; // a newer load drops an older session answer
};
