#pragma once

#include "Classes/recognition/VQDAudioDestination.h"
#include "VQQuillo/VQAudioDestination.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>

// Passes the application's microphone audio, as the audio manager delivers it, to the voice SDK
// running in raw mode. Each rate it is given sets the SDK up anew; audio that arrives before that
// setup is done is held and handed over after it, in order, so a phrase spoken while the SDK
// starts is still heard (at most kMaximumHeldSeconds, the latest kept). The audio comes on the
// capture thread, the setup's completion on the SDK's thread.
class VQDAudioQuilloDestination : public VQDAudioDestination, public std::enable_shared_from_this<VQDAudioQuilloDestination> {
public:
    static constexpr double kMaximumHeldSeconds = 10;

    // Makes sure the voice manager exists, so the SDK is configured before audio arrives.
    VQDAudioQuilloDestination();

    bool allowedToWriteData() const;

    void audioSourceWillBeginSending(VQDAudioSource*) override {}
    void audioSourceAvailableBytes(VQDAudioSource* source, const std::uint8_t* bytes, std::size_t length) override;
    void audioSourceDidFinishSending(VQDAudioSource*, FinishHandler completion) override;
    void audioSourceDidCancel(VQDAudioSource*, CancelHandler completion) override;
    void audioSourceRunBlockWhenCaughtUp(VQDAudioSource*, Block block) override;
    bool implementsSetInputSampleRate() const override { return true; }
    void audioSourceSetInputSampleRate(VQDAudioSource* source, unsigned sampleRate) override;

private:
    void setupDone(std::uint64_t setup);

    mutable std::mutex mutex_;
    bool allowedToWriteData_ = false;
    std::uint64_t setup_ = 0; // one per rate; an earlier setup's completion releases nothing
    std::deque<VQAudioData> held_;
    std::size_t heldBytes_ = 0;
    std::size_t maximumHeldBytes_ = 0;
};
