#pragma once

#include "VQQuillo/VQAudioStage.h"
#include "VQQuillo/VQLocklessBlockList.h"

#include <atomic>
#include <memory>

// A decoder stage: collects the whole encoded stream on the caller's thread, decodes it on the
// ".audio_decoder" queue when the source finishes, and starts its destination only then, once
// the rate is known (always before finishing it). What it collects is capped; a longer stream
// fails.
class VQAAudioDecoderBase : public VQAudioStage {
public:
    // Far above the longest query the SDK records (a minute of wideband Speex is under 300 kB).
    static constexpr std::size_t kMaxCollectedBytes = 16 * 1024 * 1024;

    // A Speex decoder when the data is a Speex stream, else null.
    static std::shared_ptr<VQAAudioDecoderBase> decoderForAudioData(const platform::Data& data);
    static std::uint64_t headerLength() { return 0; }

    VQAAudioDecoderBase();

    std::uint32_t sampleRate() const { return sampleRate_.load(); }
    float skipSeconds() const { return skipSeconds_.load(); }
    void setSkipSeconds(float seconds) { skipSeconds_ = seconds; }
    double frameLengthInSec() const { return 0.02; }

    bool implementsSetInputSampleRate() const override { return true; }
    void audioSourceSetInputSampleRate(VQAudioSource* source, std::uint32_t sampleRate) override;
    void audioSourceWillBeginSending(VQAudioSource* source) override;
    void audioSourceAvailableData(VQAudioSource* source, VQAudioData data) override;
    void audioSourceDidFinishSending(VQAudioSource* source, FinishHandler completionHandler) override;
    void audioSourceDidCancel(VQAudioSource* source, CancelHandler completionHandler) override;

    // What a concrete decoder provides.
    virtual std::uint64_t decodeAllBytes(const std::uint8_t* bytes, std::uint64_t length) { return 0; }
    virtual std::uint64_t discardFirstFrameFromBlockList(VQLocklessBlockList& list) { return 0; }

protected:
    void setSampleRate(std::uint32_t rate) { sampleRate_ = rate; }
    void markFailed() { didFail_ = true; }
    // Rate and start, once.
    void sendDelayedStartIfNeeded();
    void decodedBytesReadyToSend(const std::uint8_t* bytes, std::uint32_t length);

private:
    std::shared_ptr<platform::Data> remainderData_; // filled on the caller's thread, read on the queue
    std::atomic<std::uint32_t> sampleRate_{0};
    std::atomic<float> skipSeconds_{0};
    std::atomic<bool> hasStartedSending_{false};
};
