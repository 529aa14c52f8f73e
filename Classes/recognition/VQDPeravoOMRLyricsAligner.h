#pragma once

#include "Classes/Model/VQDPeravoLyricsAligner.h"
#include "Classes/recognition/VQSocketFileStreamerDelegate.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {
class Timer;
}
class VQDAudioManager;
class VQSocketFileStreamer;

// Follows the lyrics of a song heard by a recognition, by the wall clock: the answer says where
// in the lyrics the recording began, which gives the moment the song started. When the lyrics'
// expiry passes, ten seconds of fresh audio go to the re-sync method and the answer re-anchors
// the lyrics. Shares the track and its lyrics with the watch. Main thread only.
class VQDPeravoOMRLyricsAligner : public VQDPeravoLyricsAligner, public VQSocketFileStreamerDelegate {
public:
    static constexpr double kRecordingLatency = 0.2; // the recording starts this late
    static constexpr double kMinimumExpiryLead = 4;  // seconds of lyrics time
    static constexpr double kTrackEndGrace = 15;
    static constexpr double kRealignmentCheckInterval = 1.0;
    static constexpr double kResyncRecordingDuration = 10.1;
    static constexpr double kResyncRetryDuration = 10.0;
    static constexpr const char* kResyncTypeAuto = "omr_resync_auto";
    static constexpr const char* kResyncTypeManual = "omr_resync_manual";

    // Made with VQDPeravoLyricsAligner::create<VQDPeravoOMRLyricsAligner>(...). The search host
    // is the recognition service's ("host" or "host:port").
    VQDPeravoOMRLyricsAligner(const std::shared_ptr<VQDMediaContainer>& container, double startTime,
                              std::optional<std::string> searchId, std::string searchHost,
                              std::shared_ptr<VQDAudioManager> audioManager);
    ~VQDPeravoOMRLyricsAligner() override;

    // The re-sync address; every value is encoded.
    static std::string resyncURLString(const std::string& searchHost, const std::string& networkString,
                                       const std::optional<std::string>& searchId, const std::string& type,
                                       const std::optional<std::string>& token, double offset);

    void run() override;
    void stop() override;
    void updateAlignmentState() override;
    double alignmentTime() override;
    bool isTypeOMR() const override { return true; }
    void doOMRManualRealignment() override { doManualRealignment(); }

    bool willTrackFinishSoon() const;
    void doManualRealignment() { realignWithType(kResyncTypeManual); }
    void realignWithType(const std::string& type);
    // The connection kind for the re-sync address ("&network=wifi" ...), from the central controller.
    void setNetworkStringProvider(std::function<std::string()> provider) { networkString_ = std::move(provider); }

    double trackStart() const { return trackStart_; }
    double trackEnd() const { return trackEnd_; }
    double alignmentExpiry() const { return alignmentExpiry_; }
    double resyncStart() const { return resyncStart_; }
    const std::shared_ptr<VQSocketFileStreamer>& streamer() const { return streamer_; }
    bool isRealignmentTimerRunning() const { return realignmentTimer_ != nullptr; }

    void fileStreamerDidComplete(VQSocketFileStreamer& streamer) override;
    bool implementsUpdateURL() const override { return true; }
    std::string fileStreamerUpdateURL(VQSocketFileStreamer& streamer, const std::string& url) override;
    void fileStreamerDidBeginNetworkActivity(VQSocketFileStreamer& streamer) override;
    void fileStreamerDidEndNetworkActivity(VQSocketFileStreamer& streamer) override;
    void fileStreamerRequestDidFailOnPort(VQSocketFileStreamer& streamer) override;

protected:
    void didCreateAligner() override;

private:
    static double now();
    void handleRealignmentTimer();
    void stopRealignmentTimer();
    void stopRecordingWithStreamer(const std::shared_ptr<VQSocketFileStreamer>& streamer);
    void dropStreamer(bool cancelRecording);
    void handleUserWillRecord();
    void handleInfoLookupCompleted();
    void shareWithWatch(bool withFullLyrics);

    std::optional<std::string> searchId_;
    std::string searchHost_;
    std::shared_ptr<VQDAudioManager> audioManager_;
    std::function<std::string()> networkString_;
    double recordingStart_ = 0;
    double trackStart_ = 0;
    double trackEnd_ = 0;
    double alignmentExpiry_ = -1;
    double resyncStart_ = 0;
    std::shared_ptr<platform::Timer> realignmentTimer_;
    std::shared_ptr<platform::Timer> delayedStop_;
    std::shared_ptr<VQSocketFileStreamer> streamer_;
    platform::ScopedObserver recordObserver_;
    platform::ScopedObserver lookupObserver_;
};
