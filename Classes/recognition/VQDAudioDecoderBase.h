#pragma once

#include "Classes/recognition/VQDAudioStage.h"
#include "platform/foundation/Value.h"

#include <memory>
#include <vector>

// A decoder stage: turns an encoded stream back into 16-bit mono PCM as its parts arrive (the
// whole recording may come in one call). The destination is started only once the rate is known,
// and always before it is finished.
class VQDAudioDecoderBase : public VQDAudioStage {
public:
    // A new WAV decoder when it can decode the data, else a new Speex decoder when it can, else null.
    static std::shared_ptr<VQDAudioDecoderBase> decoderForAudioData(const platform::Data& data);

    // Seconds dropped at the start of the audio.
    float skipSeconds() const { return skipSeconds_; }
    void setSkipSeconds(float seconds) { skipSeconds_ = seconds; }
    double frameLengthInSec() const { return 0.02; }
    // The rate of the decoded PCM: from the stream, else the one the source announced.
    unsigned sampleRate() const { return sampleRate_; }

    bool implementsSetInputSampleRate() const override { return true; }
    void audioSourceSetInputSampleRate(VQDAudioSource* source, unsigned sampleRate) override;
    void audioSourceWillBeginSending(VQDAudioSource* source) override;
    void audioSourceAvailableBytes(VQDAudioSource* source, const std::uint8_t* bytes, std::size_t length) override;
    void audioSourceDidFinishSending(VQDAudioSource* source, FinishHandler completion) override;

protected:
    // Decodes what the collected bytes allow; final: nothing more will come.
    virtual void decodeAvailable(bool final) = 0;

    std::size_t available() const { return buffer_.size() - position_; }
    const std::uint8_t* head() const { return buffer_.data() + position_; }
    void consume(std::size_t count);
    void setSampleRate(unsigned rate) { sampleRate_ = rate; }
    void decodedBytesReadyToSend(const std::uint8_t* bytes, std::size_t length);
    // Stops decoding: what was decoded stays delivered, the finish reports failure.
    void failStream() {
        markFailed();
        failed_ = true;
    }
    bool streamFailed() const { return failed_; }

private:
    void sendDelayedStartIfNeeded();
    void dropHeldAudio() override {
        buffer_.clear();
        position_ = 0;
    }

    float skipSeconds_ = 0;
    unsigned sampleRate_ = 0;
    bool hasStartedSending_ = false;
    bool failed_ = false;
    std::vector<std::uint8_t> buffer_;
    std::size_t position_ = 0;
};
