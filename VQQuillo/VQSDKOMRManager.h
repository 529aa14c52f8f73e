#pragma once

#include "VQQuillo/VQStreamingAudioManager.h"
#include "platform/foundation/NotificationCenter.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

class VQDataVarnelloCorvane;
namespace platform {
class DispatchQueue;
class Timer;
} // namespace platform

// Posted on every state change, also to the same state, with the state under "state".
inline constexpr const char* VQSDKOMRManagerStateChangeNotification = "VQSDKOMRManagerStateChangeNotification";

enum QuilloMusicSearchState : unsigned long {
    QuilloMusicSearchStateNone = 0,
    QuilloMusicSearchStateRecording = 1,
    QuilloMusicSearchStateSearching = 2,
};

// The engine of music queries: streams what the SDK's audio manager captures (it starts no
// capture itself) to the music endpoint and hands back the answer's text and bound record. One
// query at a time: a start drops the earlier handler and cancels its stream. Listening ends by
// itself 10 s after the start. Every call returns at once; state changes, notifications and the
// completion run on the engine's own serial queue. Reports of a replaced stream are ignored, and
// each query withdraws only its own automatic stop.
class VQ_EXPORT VQSDKOMRManager : public VQStreamingAudioManagerDelegate, public std::enable_shared_from_this<VQSDKOMRManager> {
public:
    // Error, the answer text, the bound answer.
    using CompletionHandler =
        std::function<void(const std::optional<platform::Error>& error, const std::optional<std::string>& text,
                           const std::shared_ptr<VQDataVarnelloCorvane>& record)>;
    static constexpr double kAutomaticStopSeconds = 10;

    static std::shared_ptr<VQSDKOMRManager> instance();
    VQSDKOMRManager();
    ~VQSDKOMRManager() override;

    unsigned long state() const { return state_.load(); }
    bool SDK() const { return SDK_.load(); }

    void startSearchWithCompletionHandler(CompletionHandler completionHandler, const std::string& clientID,
                                          const std::string& clientKey, const std::optional<std::string>& userAgent, bool SDK,
                                          const std::string& endPointURL);
    void stopSearch();
    void cancelSearch();

    // VQStreamingAudioManagerDelegate
    void streamingAudioManagerDidBecomeReady(VQStreamingAudioManager* manager, VQResponseFormat format) override;
    void streamingAudioManagerDidReceiveData(VQStreamingAudioManager* manager, const platform::Data& data,
                                             VQResponseDataFormat format, std::uint64_t statusCode,
                                             const std::optional<VQFileStreamer::Headers>& headers) override;
    void streamingAudioManagerDidCompleteWithError(VQStreamingAudioManager* manager,
                                                   const std::optional<platform::Error>& error) override;

private:
    // Queue only.
    void setState(unsigned long state);
    void handleResponse(const platform::Data& data);
    void handleError(const platform::Error& error);
    bool isCurrent(VQStreamingAudioManager* manager) const;
    void withdrawAutomaticStop(std::uint64_t run);

    std::shared_ptr<platform::DispatchQueue> queue_;
    std::atomic<unsigned long> state_{QuilloMusicSearchStateNone};
    std::atomic<bool> SDK_{false};
    platform::ObserverToken resignActive_;

    // Queue only.
    CompletionHandler completionHandler_;
    std::shared_ptr<VQStreamingAudioManager> streamingAudioManager_;
    platform::Data responseData_;
    std::uint64_t run_ = 0;
    // The current run was cancelled: an answer that beat the cancel to the stream (a capture
    // that stops on the same event closes the upload) still ends as the cancellation.
    bool cancelled_ = false;

    // Main queue only: the automatic stop of the run it belongs to.
    std::shared_ptr<platform::Timer> automaticStop_;
    std::uint64_t automaticStopRun_ = 0;
};
