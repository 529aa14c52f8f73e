#pragma once

#include "VQQuillo/VQAudioEncoderOptions.h"
#include "VQQuillo/VQAudioStage.h"
#include "VQQuillo/VQLocklessBlockList.h"
#include "platform/foundation/Result.h"

#include <memory>
#include <optional>
#include <string>

// An encoder stage: the caller's thread cuts the PCM into 20 ms frames in a block list, the
// ".audioencoder" queue encodes them, and the finish pads the last frame with silence before it
// passes on. A rate the codec refuses fails the stream: nothing is encoded and the finish
// reports false, still finishing the destination so an upload can end.
class VQAudioEncoderBase : public VQAudioStage {
public:
    // A Speex encoder for every type.
    static std::shared_ptr<VQAudioEncoderBase> encoderOfType(const std::string& type);

    VQAudioEncoderBase();

    std::uint32_t sampleRate() const { return sampleRate_.load(); }
    void setSampleRate(std::uint32_t rate) { sampleRate_ = rate; }
    const VQAudioEncoderOptions& encodingOptions() const { return encodingOptions_; }
    void setEncodingOptions(VQAudioEncoderOptions options) { encodingOptions_ = std::move(options); }
    double frameLengthInSec() const { return 0.02; }
    // Why the stream was refused, once the queue has set the codec up.
    std::optional<platform::Error> error() const;

    bool implementsSetInputSampleRate() const override { return true; }
    void audioSourceSetInputSampleRate(VQAudioSource* source, std::uint32_t sampleRate) override;
    void audioSourceWillBeginSending(VQAudioSource* source) override;
    void audioSourceAvailableData(VQAudioSource* source, VQAudioData data) override;
    void audioSourceDidFinishSending(VQAudioSource* source, FinishHandler completionHandler) override;
    void audioSourceDidCancel(VQAudioSource* source, CancelHandler completionHandler) override;

protected:
    // On the queue, in this order; a failed set-up refuses the stream.
    virtual platform::Status setupEncoder();
    virtual void setdownEncoder();
    virtual void writeHeaderData();
    virtual void encodeFrame(const std::uint8_t* bytes, std::uint32_t length);

private:
    void encodeRemainder(const std::shared_ptr<VQLocklessBlockList>& frames);

    std::atomic<std::uint32_t> sampleRate_{0};
    VQAudioEncoderOptions encodingOptions_;
    std::shared_ptr<VQLocklessBlockList> remainderArray_; // producer: the caller; consumer: the queue
    std::atomic<bool> refused_{false};
    std::atomic<bool> encodeScheduled_{false};
    mutable std::mutex errorMutex_;
    std::optional<platform::Error> error_;
};
