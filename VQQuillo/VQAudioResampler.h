#pragma once

#include "VQQuillo/SpeexDspConverter.h"
#include "VQQuillo/VQAudioStage.h"
#include "VQQuillo/VQLocklessBlockList.h"

#include <atomic>
#include <memory>

// Converts 16-bit mono PCM from the input rate to the output rate on its ".audioresampler"
// queue, block by block (frameLengthInSec of input, or 1024 bytes when 0), with the SDK's Speex
// converter; the final partial block is padded with silence. At equal rates the very data
// objects pass through. A stream that starts with a zero rate fails: nothing is converted and
// its finish reports failure.
class VQAudioResampler : public VQAudioStage {
public:
    VQAudioResampler();

    std::uint32_t inputSampleRate() const { return inputSampleRate_.load(); }
    void setInputSampleRate(std::uint32_t rate) { inputSampleRate_ = rate; }
    std::uint32_t outputSampleRate() const { return outputSampleRate_.load(); }
    void setOutputSampleRate(std::uint32_t rate) { outputSampleRate_ = rate; }
    double frameLengthInSec() const { return frameLengthInSec_; }
    void setFrameLengthInSec(double seconds) { frameLengthInSec_ = seconds; }

    bool implementsSetInputSampleRate() const override { return true; }
    void audioSourceSetInputSampleRate(VQAudioSource* source, std::uint32_t sampleRate) override;
    void audioSourceWillBeginSending(VQAudioSource* source) override;
    void audioSourceAvailableData(VQAudioSource* source, VQAudioData data) override;
    void audioSourceDidFinishSending(VQAudioSource* source, FinishHandler completionHandler) override;
    void audioSourceDidCancel(VQAudioSource* source, CancelHandler completionHandler) override;

private:
    void setupAudioResamplerInternal();
    void resampleRemainingBytes();

    // Only on the queue.
    std::unique_ptr<quillo::SpeexDspConverter> resampler_;
    std::unique_ptr<VQLocklessBlockList> remainderArray_;
    std::vector<std::int16_t> samples_;
    std::vector<std::int16_t> output_;

    std::atomic<std::uint32_t> inputSampleRate_{0};
    std::atomic<std::uint32_t> outputSampleRate_{0};
    double frameLengthInSec_ = 0;
};
