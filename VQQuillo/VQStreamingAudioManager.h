#pragma once

#include "VQQuillo/VQFileStreamer.h"
#include "platform/foundation/NotificationCenter.h"

#include <atomic>
#include <memory>
#include <optional>
#include <string>

namespace platform {
class DispatchQueue;
}
class VQAudioEncoderBase;
class VQHeldAudio;
class VQStreamingAudioManager;

// Hears one query at a time, always on the manager's queue: one ready per start, before any
// answer data; the answer in arrival order; one completion per start.
class VQ_EXPORT VQStreamingAudioManagerDelegate {
public:
    virtual ~VQStreamingAudioManagerDelegate() = default;
    virtual void streamingAudioManagerDidBecomeReady(VQStreamingAudioManager* manager, VQResponseFormat format) = 0;
    virtual void streamingAudioManagerDidReceiveData(VQStreamingAudioManager* manager, const platform::Data& data,
                                                     VQResponseDataFormat format, std::uint64_t statusCode,
                                                     const std::optional<VQFileStreamer::Headers>& headers) = 0;
    virtual void streamingAudioManagerDidCompleteWithError(VQStreamingAudioManager* manager,
                                                           const std::optional<platform::Error>& error) = 0;
};

// Carries one voice query: picks the chunked-HTTP or WebSocket streamer by the URL's scheme,
// puts a Speex encoder between the audio manager and it, sends the leading bytes (the request
// information) first, and hands the answer on. Calls return at once and run in order on the
// manager's own queue.
class VQ_EXPORT VQStreamingAudioManager : public VQFileStreamerDelegate,
                                          public std::enable_shared_from_this<VQStreamingAudioManager> {
public:
    static constexpr std::uint16_t kSpeexQuality = 10;

    static std::shared_ptr<VQStreamingAudioManager> init();
    ~VQStreamingAudioManager() override;
    VQStreamingAudioManager(const VQStreamingAudioManager&) = delete;
    VQStreamingAudioManager& operator=(const VQStreamingAudioManager&) = delete;

    // raw has no effect; retry sends the previous query again (HTTP only). With held audio the
    // encoder is fed from it (what was held, then live) instead of joining the capture now.
    void startStreamingToURL(std::string url, VQFileStreamer::Headers headers, std::string clientID, std::string clientKey,
                             bool retry, bool raw, std::optional<platform::Data> leadingData,
                             std::shared_ptr<VQHeldAudio> heldAudio = nullptr);
    void stopStreaming();
    void cancelStreaming();

    std::shared_ptr<VQStreamingAudioManagerDelegate> delegate() const;
    void setDelegate(std::weak_ptr<VQStreamingAudioManagerDelegate> delegate);
    bool didReceiveAudio() const { return didReceiveAudio_.load(); }

    // VQFileStreamerDelegate
    void fileStreamerDidComplete(VQFileStreamer* streamer) override;
    void fileStreamerDidReceiveData(VQFileStreamer* streamer, const platform::Data& data, VQResponseDataFormat format) override;
    void fileStreamerDidReceiveAudioData(VQFileStreamer* streamer, const VQAudioData& data) override;
    void fileStreamerDidFailWithError(VQFileStreamer* streamer, const platform::Error& error) override;

private:
    VQStreamingAudioManager();

    // Queue only.
    void begin(const std::string& url, const VQFileStreamer::Headers& headers, const std::string& clientID,
               const std::string& clientKey, const platform::Data& leadingData);
    void stop();
    // The encoder leaves what feeds it and is dropped.
    void removeEncoder();
    void handleResponse(const std::optional<platform::Error>& error);
    void takeTransferCount(VQFileStreamer* streamer);
    bool isCurrent(VQFileStreamer* streamer) const;

    std::shared_ptr<platform::DispatchQueue> queue_;
    platform::ObserverToken renderFailure_;
    std::atomic<bool> didReceiveAudio_{false};

    mutable std::mutex mutex_;
    std::weak_ptr<VQStreamingAudioManagerDelegate> delegate_;
    std::shared_ptr<VQFileStreamer> fileStreamer_; // set on the queue; read by streamer callbacks

    // Queue only.
    bool didSendResponse_ = false;
    std::shared_ptr<VQAudioEncoderBase> encoder_;
    std::shared_ptr<VQHeldAudio> heldAudio_; // what feeds the encoder when not the capture
    std::uint64_t leadingByteCount_ = 0;
    VQResponseFormat format_ = 0;
    std::uint64_t totalAudioDataSent_ = 0;
};
