#pragma once

#include "VQQuillo/SpeexDspConverter.h"
#include "VQQuillo/VQAudioDestination.h"
#include "VQQuillo/VQDAudioEventDetectorDelegate.h"
#include "VQQuillo/VQHeldAudio.h"
#include "VQQuillo/VQLocklessBlockList.h"
#include "VQQuillo/VQMainQueue.h"
#include "library/PhraseSpotter/WakeupPhraseSpotter.h"
#include "library/PhraseSpotter/vad/VoiceActivityDetection.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/SequenceChecker.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

enum VQDAudioEventDetectorMode : unsigned long {
    VQDAudioEventDetectorModeIdle = 0,
    VQDAudioEventDetectorModeAwaitHotPhrase = 1,
    VQDAudioEventDetectorModeAwaitAudioStart = 2,
    VQDAudioEventDetectorModeAwaitAudioEnd = 3,
};

// An audio destination that watches captured 16-bit mono PCM for the wake phrase or for the
// start and end of speech. The source's thread only copies the bytes into a block list and
// queues a pass; on the detector's serial queue every complete 125 ms block goes to the
// spotter (mode 1, converted to 16 kHz first when the input rate differs) or to the
// voice-activity detector (modes 2 and 3, at the input rate). A pass ends at the phrase and at
// the end of speech (the detector is then idle) and goes on after voice starts; each start runs
// a pass over the audio already queued. Events reach the delegate asynchronously on the main
// queue, in order. What it queues also goes to its held audio, which marks where a spotted phrase
// ended and keeps the audio after it, with the detector idle, until the query the phrase starts
// takes it. Make it with make_shared: queued work keeps it alive until it has run.
class VQ_EXPORT VQDAudioEventDetector : public VQAudioDestination, public std::enable_shared_from_this<VQDAudioEventDetector> {
public:
    // frameLength: non-voice frames (10 ms) that end speech; endFrameDelay: frames kept after the
    // last voice frame. A null model uses the spotter's compiled-in one.
    VQDAudioEventDetector(unsigned long frameLength, unsigned long endFrameDelay, double inputSampleRate,
                          DbnAmBase* model = nullptr);
    ~VQDAudioEventDetector() override;

    std::shared_ptr<VQDAudioEventDetectorDelegate> delegate() const;
    void setDelegate(std::weak_ptr<VQDAudioEventDetectorDelegate> delegate);
    const std::shared_ptr<platform::DispatchQueue>& detectorQueue() const { return detectorQueue_; }
    const std::unique_ptr<VQLocklessBlockList>& remainderArray() const { return remainderArray_; }
    unsigned long mode() const { return mode_.load(); }
    // Logs the change when event tracing is on, then stores it; any thread.
    void setMode(unsigned long mode);
    // Read at the next startDetectingEndpoints.
    unsigned long frameLength() const { return frameLength_.load(); }
    void setFrameLength(unsigned long frames) { frameLength_ = frames; }
    unsigned long endFrameDelay() const { return endFrameDelay_.load(); }
    void setEndFrameDelay(unsigned long frames) { endFrameDelay_ = frames; }
    double inputSampleRate() const { return inputSampleRate_.load(); }
    void setInputSampleRate(double rate) { inputSampleRate_ = rate; }
    // Bytes of 125 ms of audio at the input rate.
    std::uint32_t blockBytes() const;
    // The audio after the last spotted phrase, for the query it starts.
    const std::shared_ptr<VQHeldAudio>& heldAudio() const { return heldAudio_; }

    // Each returns at once and takes effect on the queue after the work already queued.
    void startDetectingHotPhrase();
    void startDetectingEndpoints();
    void cancelAllDectection();

    // The passes, on the detector queue only.
    void runPhraseSpotting();
    void runEndpointDetection();

    static const char* modeName(unsigned long mode);

    // Source side: begin and data on the source's thread; the handlers and the caught-up block
    // run once on the main queue behind the queued work (a finish answers true).
    void audioSourceWillBeginSending(VQAudioSource* source) override;
    void audioSourceAvailableData(VQAudioSource* source, VQAudioData data) override;
    void audioSourceDidFinishSending(VQAudioSource* source, FinishHandler completionHandler) override;
    void audioSourceDidCancel(VQAudioSource* source, CancelHandler completionHandler) override;
    void audioSourceRunBlockWhenCaughtUp(VQAudioSource* source, Block block) override;
    bool implementsSetInputSampleRate() const override { return true; }
    void audioSourceSetInputSampleRate(VQAudioSource* source, std::uint32_t sampleRate) override;

private:
    void onQueue(std::function<void()> work);
    void restartSpotter();
    void deliver(unsigned long event);
    double seconds(long samples) const;

    std::shared_ptr<platform::DispatchQueue> detectorQueue_;
    std::unique_ptr<VQLocklessBlockList> remainderArray_;
    std::shared_ptr<VQHeldAudio> heldAudio_;
    std::atomic<unsigned long> mode_{VQDAudioEventDetectorModeIdle};
    // Starts called but not yet run on the queue: audio sent after a start is kept meanwhile.
    std::atomic<int> startsQueued_{0};
    std::atomic<unsigned long> frameLength_{0};
    std::atomic<unsigned long> endFrameDelay_{0};
    std::atomic<double> inputSampleRate_{0};
    mutable std::mutex delegateMutex_;
    std::weak_ptr<VQDAudioEventDetectorDelegate> delegate_;

    // Only on the detector queue.
    platform::SequenceChecker queueChecker_;
    std::unique_ptr<WakeupPhraseSpotter> spotter_;
    std::unique_ptr<quillo::SpeexDspConverter> spotterConverter_;
    std::vector<std::int16_t> converted_;
    std::unique_ptr<VoiceActivityDetection> vad_;
    std::unique_ptr<VoiceActivityDetectionParams> vadParams_;
    double vadRate_ = 0;
    long samplesConsumed_ = 0; // since the stream began
    long vadStartSample_ = 0;  // where the current voice-activity run began
};
