#pragma once

#include "Classes/recognition/VQDAudioEncoderOptions.h"
#include "Classes/recognition/VQDAudioStage.h"
#include "platform/foundation/Result.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// An encoder stage: cuts the incoming PCM into 20 ms frames and has the codec turn each frame
// into the encoded stream. What one block of input gives goes on in one piece, so the stages
// after it (an upload sends each piece) work once per block rather than once per frame. The
// finish encodes what is left and then passes on.
class VQDAudioEncoderBase : public VQDAudioStage {
public:
    static constexpr const char* kErrorDomain = "VQDAudioEncoderErrorDomain";
    enum ErrorCode { UnsupportedSampleRate = 1 };

    // The WAV encoder for "wav", the Speex encoder for every other name.
    static std::shared_ptr<VQDAudioEncoderBase> encoderOfType(const std::string& codecName);

    unsigned sampleRate() const { return sampleRate_; }
    void setSampleRate(unsigned rate) { sampleRate_ = rate; }
    const VQDAudioEncoderOptions& encodingOptions() const { return encodingOptions_; }
    void setEncodingOptions(VQDAudioEncoderOptions options) { encodingOptions_ = std::move(options); }
    double frameLengthInSec() const { return 0.02; }
    // Why the encoder refused its stream, if it did.
    const std::optional<platform::Error>& error() const { return error_; }

    bool implementsSetInputSampleRate() const override { return true; }
    void audioSourceSetInputSampleRate(VQDAudioSource* source, unsigned sampleRate) override;
    void audioSourceWillBeginSending(VQDAudioSource* source) override;
    void audioSourceAvailableBytes(VQDAudioSource* source, const std::uint8_t* bytes, std::size_t length) override;
    void audioSourceDidFinishSending(VQDAudioSource* source, FinishHandler completion) override;

protected:
    std::size_t frameBytes() const { return static_cast<std::size_t>(std::max(1u, sampleRate_ / 50)) * 2; }

    virtual platform::Status setupEncoder() = 0;
    virtual void writeHeaderData() = 0;
    // Encodes one frame through emit().
    virtual void encodeFrame(const std::uint8_t* bytes, std::size_t length) = 0;
    // The last, partial frame: zero-padded to a whole frame unless the codec says otherwise.
    virtual void encodeLastFrame(const std::uint8_t* bytes, std::size_t length);
    // Adds encoded bytes to what goes on once the current block is encoded.
    void emit(const std::uint8_t* bytes, std::size_t length) { encoded_.insert(encoded_.end(), bytes, bytes + length); }

private:
    void encodeRemainder();
    void sendEncoded();
    void dropHeldAudio() override {
        remainder_.clear();
        encoded_.clear();
    }

    unsigned sampleRate_ = 0;
    VQDAudioEncoderOptions encodingOptions_;
    std::optional<platform::Error> error_;
    bool began_ = false;
    std::vector<std::uint8_t> remainder_;
    std::vector<std::uint8_t> encoded_; // kept between blocks: its capacity is reused
};
