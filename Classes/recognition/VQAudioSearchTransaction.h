#pragma once

#include "Classes/recognition/VQAudioSearchTransactionDelegate.h"
#include "Classes/recognition/VQSocketFileStreamer.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SequenceChecker.h"

#include <memory>
#include <string>

class VQDAudioManager;

// Posted (no object, no user info) just before a music search starts recording.
inline constexpr const char* kUserWillStartRecordingNotification = "kUserWillStartRecordingNotification";

// One recognition query: the encoded audio streamed to the search URL while it is recorded (or
// stored audio sent again), and the answer handed to the delegate. Main thread.
class VQAudioSearchTransaction : public VQSocketFileStreamerDelegate,
                                 public std::enable_shared_from_this<VQAudioSearchTransaction> {
public:
    static constexpr double kDefaultNetworkTimeout = 10;
    static constexpr double kRetryDuration = 10;
    static constexpr double kDefaultMaximumSearchLength = 15;
    static constexpr const char* kSearchPathAndQuery = "/v2/?method=search&type=identify&lang=all&recordsPerPage=7";
    // The error message of a search whose recording got no audio.
    static constexpr const char* kNoAudioMessage = "no audio was recorded: nothing was sent";

    VQAudioSearchTransaction() = default;
    ~VQAudioSearchTransaction() override;

    // "https://<search host>": the user's audio, device facts and location go to a named host
    // over TLS only; a host given as "host:port" (a local service) is "http://host:port".
    static std::string searchHostURLString(const std::string& searchHost);
    // searchHostURLString plus "/v2/?method=search&type=identify&lang=all&recordsPerPage=7".
    static std::string searchURLString(const std::string& searchHost);
    // What a live search adds to its URL: "&rate=%f" (the sample rate), the network string
    // ("&network=cell", "&network=wifi" or nothing), then "&prebuffer=%f" only when some
    // buffered audio leads the recording.
    static std::string liveQueryString(unsigned sampleRate, double prebufferDuration, const std::string& networkString);

    const std::string& urlStr() const { return urlStr_; }
    void setUrlStr(std::string url) { urlStr_ = std::move(url); }
    float networkTimeout() const { return networkTimeout_; }
    void setNetworkTimeout(float seconds) { networkTimeout_ = seconds; }
    double maximumSearchLength() const { return maximumSearchLength_; }
    void setMaximumSearchLength(double seconds) { maximumSearchLength_ = seconds; }
    std::shared_ptr<VQAudioSearchTransactionDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<VQAudioSearchTransactionDelegate> delegate) { delegate_ = std::move(delegate); }

    // The live search: records from the manager's microphone (with the buffered audio before it
    // when "allow_prebuffering" is on) and streams the encoded audio to urlStr plus the live
    // query, until the maximum search length or an earlier answer.
    void startStreamingWithAudioManager(std::shared_ptr<VQDAudioManager> manager, const std::string& networkString = {});
    // Sends stored encoded audio again: the whole of it, then the end of the body.
    void startStreamingWithPrerecordedAudioData(const platform::Data& audio);
    // Ends the recording now; the upload ends once the encoder has delivered its last frames.
    void stopRecording();
    // Stops everything; the delegate hears nothing more.
    void cancel();

    bool isRecording() const { return recording_; }
    // The recording ended without any audio: the upload was abandoned rather than sent, and the
    // delegate heard of it as a failure.
    bool recordedNoAudio() const { return recordedNoAudio_; }
    // Seconds since 1 January 2001 when recording started.
    double queryStartTime() const { return queryStartTime_; }
    double prebufferDuration() const { return prebufferDuration_; }
    // The localised description of the upload's error; empty without one.
    std::string errorMessage() const;
    std::shared_ptr<VQSocketFileStreamer> streamer() const { return streamer_; }

    // VQSocketFileStreamerDelegate
    void fileStreamerDidComplete(VQSocketFileStreamer& streamer) override;
    bool implementsUpdateURL() const override { return true; }
    std::string fileStreamerUpdateURL(VQSocketFileStreamer& streamer, const std::string& url) override;
    void fileStreamerRequestDidFailOnPort(VQSocketFileStreamer& streamer) override;

private:
    std::shared_ptr<VQSocketFileStreamer> makeStreamer();
    void endRecording(bool cancel);
    void abandonEmptyRecording();

    std::string urlStr_;
    float networkTimeout_ = kDefaultNetworkTimeout;
    double maximumSearchLength_ = kDefaultMaximumSearchLength;
    std::weak_ptr<VQAudioSearchTransactionDelegate> delegate_;
    std::shared_ptr<VQSocketFileStreamer> streamer_;
    std::shared_ptr<VQDAudioManager> manager_;
    std::shared_ptr<platform::Timer> maximumLengthTimer_;
    bool recording_ = false;
    bool finished_ = false;
    // The upload failed while audio was still being recorded: the failure is told once the
    // recording has ended, so the pending search holds the whole query.
    bool failWhenRecorded_ = false;
    bool recordedNoAudio_ = false;
    double queryStartTime_ = 0;
    double prebufferDuration_ = 0;
    platform::SequenceChecker sequence_; // main thread
};
