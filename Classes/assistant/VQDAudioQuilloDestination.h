#pragma once

#include "Classes/recognition/VQDAudioDestination.h"

#include <atomic>
#include <memory>

// Passes the application's microphone audio, as the audio manager delivers it, to the voice SDK
// running in raw mode. Audio arriving before the SDK has been set up for the rate is dropped.
class VQDAudioQuilloDestination : public VQDAudioDestination, public std::enable_shared_from_this<VQDAudioQuilloDestination> {
public:
    // Makes sure the voice manager exists, so the SDK is configured before audio arrives.
    VQDAudioQuilloDestination();

    bool allowedToWriteData() const { return allowedToWriteData_.load(); }

    void audioSourceWillBeginSending(VQDAudioSource*) override {}
    void audioSourceAvailableBytes(VQDAudioSource* source, const std::uint8_t* bytes, std::size_t length) override;
    void audioSourceDidFinishSending(VQDAudioSource*, FinishHandler completion) override;
    void audioSourceDidCancel(VQDAudioSource*, CancelHandler completion) override;
    void audioSourceRunBlockWhenCaughtUp(VQDAudioSource*, Block block) override;
    bool implementsSetInputSampleRate() const override { return true; }
    void audioSourceSetInputSampleRate(VQDAudioSource* source, unsigned sampleRate) override;

private:
    // Set on the SDK's completion thread, read on the audio thread.
    std::atomic<bool> allowedToWriteData_{false};
};
