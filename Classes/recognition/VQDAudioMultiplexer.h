#pragma once

#include "Classes/recognition/VQDAudioDestination.h"
#include "VQQuillo/FanOut.h"

#include <memory>
#include <mutex>
#include <span>
#include <vector>

// The fan-out: copies one incoming stream to any number of destinations, which can join and
// leave while audio runs. Every forwarded call and every change of the list is serialised, so a
// destination never joins or leaves in the middle of a forwarded call and sees events in the
// order the source sent them. Data is forwarded with the fan-out as source: a destination that
// gives up reaches the fan-out, which detaches and cancels that branch alone while the others
// keep receiving audio.
class VQDAudioMultiplexer : public VQDAudioSource, public VQDAudioDestination {
public:
    VQDAudioMultiplexer();

    std::vector<std::shared_ptr<VQDAudioDestination>> audioDestinations() const;
    bool containsAudioDestination(const VQDAudioDestination* destination) const;
    bool isSending() const;
    unsigned inputSampleRate() const;

    // A destination added while the stream runs is told the rate and the start first, then the
    // lead-in bytes, and joins the stream at the next chunk.
    void addAudioDestination(std::shared_ptr<VQDAudioDestination> destination, std::span<const std::uint8_t> leadIn = {});
    // Removed while sending: the destination gets the finish with the handler; otherwise the
    // handler runs on the main queue with whether the destination was in the list.
    void removeAudioDestination(const std::shared_ptr<VQDAudioDestination>& destination,
                                VQDAudioDestination::FinishHandler completion);
    // Takes the destination off the list without telling it; true when it was there.
    bool detachAudioDestination(const VQDAudioDestination* destination);
    void removeAllAudioDestinations();

    void audioDestinationDidCancel(VQDAudioDestination* destination) override;

    bool implementsSetInputSampleRate() const override { return true; }
    void audioSourceSetInputSampleRate(VQDAudioSource* source, unsigned sampleRate) override;
    void audioSourceWillBeginSending(VQDAudioSource* source) override;
    void audioSourceAvailableBytes(VQDAudioSource* source, const std::uint8_t* bytes, std::size_t length) override;
    void audioSourceDidFinishSending(VQDAudioSource* source, FinishHandler completion) override;
    void audioSourceDidCancel(VQDAudioSource* source, CancelHandler completion) override;
    void audioSourceRunBlockWhenCaughtUp(VQDAudioSource* source, Block block) override;

private:
    // Recursive: a destination may give up from inside a forwarded call.
    mutable std::recursive_mutex mutex_;
    quillo::FanOut<VQDAudioDestination> fanOut_;
};
