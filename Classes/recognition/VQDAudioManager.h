#pragma once

#include "Classes/recognition/VQDAudioEncoderOptions.h"
#include "Classes/recognition/VQDAudioIO.h"
#include "Classes/recognition/VQDAudioLengthLimit.h"
#include "Classes/recognition/VQDAudioMultiplexer.h"
#include "Classes/recognition/VQDPrebufferCoordinator.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/SequenceChecker.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

// What the audio manager needs from the rest of the application, wired in at launch.
struct VQDAudioManagerHooks {
    std::function<bool()> isApplicationActive; // absent: active
    std::function<void()> pausePlayer;
    std::function<void()> resumePlayer;
    std::function<void()> resetSpeechSynthesizer;
};

// Owns the microphone and the capture chain, on its own serial queue:
//   capture -> fan-out -> pre-listening buffer (music rate) -> encoder -> recording destination
//                      -> resampler -> encoder -> recording destination (other rates)
//                      -> voice-assistant stage (when enabled)
// The microphone is open while a recording, the voice stage or pre-listening needs it; a file that
// stands in for the microphone is not opened for pre-listening alone.
class VQDAudioManager : public std::enable_shared_from_this<VQDAudioManager> {
public:
    // Posted on the main queue (object: the manager) when the capture unit ran out by itself, a
    // file at its end or a device gone: no more audio comes to the recordings.
    static constexpr const char* kVQDAudioManagerCaptureDidEndNotification = "kVQDAudioManagerCaptureDidEndNotification";

    static std::shared_ptr<VQDAudioManager> sharedInstance();
    // Stops the shared manager's capture and forgets it; the next sharedInstance() is new.
    static void resetForTesting();

    VQDAudioManager();
    ~VQDAudioManager();

    void setHooks(VQDAudioManagerHooks hooks);
    std::shared_ptr<VQDAudioIO> audioIO() const { return audioIO_; }
    std::shared_ptr<VQDPrebufferCoordinator> prebufferCoordinator() const { return prebuffer_; }

    void runBlockOnAudioQueue(std::function<void()> block);
    // Capturing, with at least one recording attached (the pre-listening buffer does not count).
    bool isRecording() const;
    // From "music_encoder_codec", "music_search_8k_cap" (8000 Hz, else 16000) and "music_speex_quality".
    VQDAudioEncoderOptions musicEncodingOptions() const;

    // With microphone permission: attaches microphone -> resampler -> encoder of the options ->
    // destination and starts capturing before returning; without it nothing happens. With
    // includePrebuffer a recording at the pre-listening rate starts with the audio buffered from
    // the capture under way, if one is; returns the seconds of it that were included. A positive
    // maximumSeconds ends what the destination gets after that much audio past the included one,
    // counted in audio time however fast the input runs; maximumReached then runs on the main
    // queue.
    double startSyncRecordingToAudioDestination(std::shared_ptr<VQDAudioDestination> destination,
                                                const VQDAudioEncoderOptions& options, bool includePrebuffer = false,
                                                double maximumSeconds = 0, std::function<void()> maximumReached = {});
    // Detaches the destination and lets its chain finish sending; the completion runs on the main
    // queue once the destination has everything. Given nothingRecorded, a recording that got no
    // audio at all is cancelled instead, so that its destination never ends an empty stream as a
    // whole one, and nothingRecorded runs on the main queue in place of the completion.
    void stopRecordingToAudioDestination(const std::shared_ptr<VQDAudioDestination>& destination,
                                         std::function<void()> completion, std::function<void()> nothingRecorded = {});
    // Detaches the destination and drops what it had not received; the completion follows on the main queue.
    void cancelRecordingToAudioDestination(const std::shared_ptr<VQDAudioDestination>& destination,
                                           std::function<void()> completion);

    // The voice assistant's raw-audio stage, fed from the fan-out before the pre-listening buffer.
    void setQuilloDestination(std::shared_ptr<VQDAudioDestination> destination);
    void enableQuilloDestination(bool enable);

    void resumePrimaryAudioWithCompletionHandler(std::function<void()> completion);
    void stopPrimaryAudioIfNeededWithCompletionHandler(std::function<void(bool)> completion);
    void changeAudioSessonMixWithOthersOverrideIfNeeded(std::function<void(bool)> completion);
    void reestablishAudioPipelineWithCompletionBlock(std::function<void()> completion);
    void attemptAudioSetup();
    void prebufferingSettingsUpdated();
    void useBluetoothSettingChanged(std::function<void()> completion);

private:
    struct Recording {
        std::shared_ptr<VQDAudioDestination> destination;
        std::shared_ptr<VQDAudioLengthLimit> head; // the first stage of its chain, counting what it got
        bool behindPrebuffer = false;
    };

    // These run on the audio queue.
    void setUpAudioSession(bool mixWithOthers);
    bool currentMixWithOthers() const;
    bool needsCapture() const;
    void startCaptureIfNeeded();
    void stopCaptureIfIdle();
    void restartUnit(bool mixWithOthers);
    std::optional<Recording> takeRecording(const VQDAudioDestination* destination);
    void endRecording(const std::shared_ptr<VQDAudioDestination>& destination, bool cancel, std::function<void()> completion,
                      std::function<void()> nothingRecorded = {});

    static bool hasRecordPermission();
    void onMain(std::function<void()> block) const;

    std::shared_ptr<platform::DispatchQueue> queue_;
    platform::SequenceChecker audioSequence_; // the audio queue
    std::shared_ptr<VQDAudioIO> audioIO_;
    std::shared_ptr<VQDAudioMultiplexer> fanOut_;
    std::shared_ptr<VQDPrebufferCoordinator> prebuffer_;

    mutable std::mutex mutex_;
    VQDAudioManagerHooks hooks_;
    std::vector<Recording> recordings_;
    std::shared_ptr<VQDAudioDestination> quilloDestination_;
    bool quilloEnabled_ = false;
    bool quilloRequested_ = false; // the last switch, kept until a stage is installed
};
