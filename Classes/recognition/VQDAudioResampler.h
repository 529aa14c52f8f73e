#pragma once

#include "Classes/recognition/VQDAudioStage.h"
#include "VQQuillo/SpeexDspConverter.h"

#include <cstdint>
#include <memory>
#include <vector>

// Converts 16-bit mono PCM from the input rate to the output rate with the SDK's converter
// (the Speex resampler, one channel, quality 2) and passes it on; at equal rates the bytes pass through
// unchanged. The converter is streaming: the output does not depend on how the input is cut.
class VQDAudioResampler : public VQDAudioStage {
public:
    unsigned inputSampleRate() const { return inputSampleRate_; }
    void setInputSampleRate(unsigned rate) { inputSampleRate_ = rate; }
    unsigned outputSampleRate() const { return outputSampleRate_; }
    void setOutputSampleRate(unsigned rate) { outputSampleRate_ = rate; }
    // Seconds of input converted at a time (the size of the chunks passed on); 0: all there is.
    double frameLengthInSec() const { return frameLengthInSec_; }
    void setFrameLengthInSec(double seconds) { frameLengthInSec_ = seconds; }

    bool implementsSetInputSampleRate() const override { return true; }
    // Also while sending: a new hardware rate re-tunes the converter in place.
    void audioSourceSetInputSampleRate(VQDAudioSource* source, unsigned sampleRate) override;
    void audioSourceWillBeginSending(VQDAudioSource* source) override;
    void audioSourceAvailableBytes(VQDAudioSource* source, const std::uint8_t* bytes, std::size_t length) override;
    void audioSourceDidFinishSending(VQDAudioSource* source, FinishHandler completion) override;

private:
    void configure();
    std::size_t blockSamples() const;
    void convert(bool final);
    // Converts count samples and passes the result on.
    void convertBlock(const std::uint8_t* bytes, std::size_t count);
    void dropHeldAudio() override { pending_.clear(); }

    std::unique_ptr<quillo::SpeexDspConverter> converter_;
    unsigned inputSampleRate_ = 0;
    unsigned outputSampleRate_ = 0;
    double frameLengthInSec_ = 0;
    bool began_ = false;
    std::vector<std::uint8_t> pending_; // input not yet converted (at most one block and a byte)
    std::vector<std::int16_t> samples_;
    std::vector<std::int16_t> output_;
};
