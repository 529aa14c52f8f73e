#pragma once

#include "library/StreamingClient/StreamingDelegates.h"
#include "library/StreamingClient/StreamingObjects.h"
#include "library/StreamingClient/StreamingWebAPI.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Result.h"
#include "platform/foundation/SequenceChecker.h"
#include "platform/media/StreamPlayer.h"
#include "platform/system/Secret.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// Plays the streaming service's tracks as the signed-in listener: the sign-in checks the token
// with the service, a URI's track is looked up (which names where its sound is) and its sound
// plays on the platform's stream player. Everything it reports comes on the main queue; main
// thread. The token stays in memory and in Authorization headers only.
class StreamingController : public std::enable_shared_from_this<StreamingController> {
public:
    static constexpr const char* kErrorDomain = "StreamingControllerErrorDomain";
    static constexpr long kErrorNotStarted = 1;
    static constexpr long kErrorLoginFailed = 2;
    static constexpr long kErrorNotLoggedIn = 3;
    static constexpr long kErrorTrackUnavailable = 4;
    static constexpr long kErrorPlaybackFailed = 5;

    struct Configuration {
        std::string clientID;      // 32 lower-case hexadecimal digits
        std::string webAPIBaseURL; // "http://host:port" or "https://host"
    };
    struct PlaybackState {
        bool isPlaying = false;
        double position = 0; // seconds
    };
    struct Metadata {
        std::shared_ptr<const StreamingTrack> currentTrack;
    };

    static std::shared_ptr<StreamingController> sharedInstance();
    static void resetForTesting();

    // Again with another configuration takes that one; a bad client ID or address is refused.
    [[nodiscard]] platform::Status start(Configuration configuration);
    bool isStarted() const { return api_.has_value(); }

    void setStreamingDelegate(std::weak_ptr<StreamingStreamingDelegate> delegate) { streamingDelegate_ = std::move(delegate); }
    void setPlaybackDelegate(std::weak_ptr<StreamingPlaybackDelegate> delegate) { playbackDelegate_ = std::move(delegate); }

    // Did-log-in once the service accepts the token, else the error callback.
    void login(std::optional<platform::Secret> accessToken);
    // Replaces what plays; the playback callbacks follow, or the error callback.
    void playURI(const std::string& uri, int index, double position);
    // A playback-status callback follows, also when nothing changes.
    void setIsPlaying(bool playing);
    void seekTo(double seconds);

    std::optional<PlaybackState> playbackState() const;
    std::optional<Metadata> metadata() const;

    ~StreamingController();

private:
    void trackAnswered(std::uint64_t generation, const std::string& uri, const std::optional<platform::Error>& error,
                       const std::optional<platform::URLResponse>& response, const std::optional<platform::Data>& data);
    void startStream(const std::string& uri, std::shared_ptr<const StreamingTrack> track, const std::string& audioURL,
                     double position);
    void dropStream();
    void timeControlChanged();
    void itemStatusChanged();
    void streamEnded(const platform::Notification& notification, bool failed);
    void reportError(long code, std::string description);
    void reportStatus(bool playing);
    std::optional<std::string> audioAddress(const std::string& given) const;

    platform::SequenceChecker sequence_;
    std::optional<StreamingWebAPI> api_;
    std::weak_ptr<StreamingStreamingDelegate> streamingDelegate_;
    std::weak_ptr<StreamingPlaybackDelegate> playbackDelegate_;
    std::optional<platform::Secret> token_; // accepted by the service
    std::uint64_t loginGeneration_ = 0;     // a newer log-in drops an older answer
    std::uint64_t playGeneration_ = 0;      // likewise a newer play

    std::shared_ptr<platform::StreamPlayer> stream_;
    std::vector<std::unique_ptr<platform::StreamObservation>> observations_;
    std::vector<platform::ObserverToken> notifications_;
    std::shared_ptr<const StreamingTrack> currentTrack_;
    std::string currentURI_;
    std::optional<double> pendingPosition_;
    bool reportedPlaying_ = false;
    bool startedTrack_ = false;
    bool statusOwed_ = false; // a set-playing waits for its status callback
};
