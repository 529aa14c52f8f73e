#pragma once

#include "Classes/recognition/VQDAudioEncoderOptions.h"
#include "Classes/recognition/VQDAudioMultiplexer.h"
#include "Classes/recognition/VQDAudioResampler.h"

#include <deque>
#include <memory>
#include <mutex>

// The pre-listening buffer. Fed with the captured PCM, it converts it to the music encoding
// rate and keeps the last maximumPrebufferDuration seconds of it; recordings at that rate join
// behind it, optionally starting with what it holds, so the search includes audio from before
// the user asked. A rate change waits until no recording is attached.
class VQDPrebufferCoordinator : public VQDAudioDestination {
public:
    VQDPrebufferCoordinator();

    void setEncodingOptions(const VQDAudioEncoderOptions& options, unsigned sampleRate);
    VQDAudioEncoderOptions encodingOptions() const;
    unsigned sampleRate() const;
    void setMaximumPrebufferDuration(double seconds);
    double maximumPrebufferDuration() const;
    double bufferedDuration() const;
    // Forgets the buffered audio and the converter's history: what a new capture run leads in
    // with must be its own.
    void discardBufferedAudio();

    // Attaches a recording at sampleRate(); with includePrebuffer it first gets the buffered
    // audio. Returns the seconds of buffered audio it got.
    double addAudioDestination(std::shared_ptr<VQDAudioDestination> destination, bool includePrebuffer);
    bool detachAudioDestination(const VQDAudioDestination* destination);
    bool hasAudioDestinations() const;

    bool implementsSetInputSampleRate() const override { return true; }
    void audioSourceSetInputSampleRate(VQDAudioSource* source, unsigned sampleRate) override;
    void audioSourceWillBeginSending(VQDAudioSource* source) override;
    void audioSourceAvailableBytes(VQDAudioSource* source, const std::uint8_t* bytes, std::size_t length) override;
    // The recordings behind the buffer live across capture restarts: they end only when the
    // audio manager takes them off.
    void audioSourceDidFinishSending(VQDAudioSource* source, FinishHandler completion) override;
    void audioSourceDidCancel(VQDAudioSource* source, CancelHandler completion) override;
    void audioSourceRunBlockWhenCaughtUp(VQDAudioSource* source, Block block) override;

private:
    class Buffer;
    void rebuildLocked();
    void trimLocked();

    mutable std::recursive_mutex mutex_;
    VQDAudioEncoderOptions options_;
    unsigned sampleRate_ = 16000;
    unsigned pendingSampleRate_ = 0;
    double maximumDuration_ = 0;
    unsigned inputSampleRate_ = 0;
    bool began_ = false;
    std::shared_ptr<VQDAudioResampler> resampler_;
    std::shared_ptr<Buffer> buffer_;
    std::shared_ptr<VQDAudioMultiplexer> fanOut_;
    std::deque<std::uint8_t> audio_;
};
