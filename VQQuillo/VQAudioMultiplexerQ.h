#pragma once

#include "VQQuillo/FanOut.h"
#include "VQQuillo/VQAudioDestination.h"
#include "platform/foundation/DispatchQueue.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// The fan-out of the listening chain: copies one stream to any number of destinations, which
// may join and leave while audio runs. Every forwarded call and every change of the list runs
// serially, holding the fan-out, on the caller's thread (as a synchronous call on a serial queue
// may run), so a destination never joins or leaves in the middle of a call and sees events in
// the order the source sent them; a buffer costs no thread hand-over here. A cancel from
// another thread is applied later on the ".audiomux" queue. Data goes on as the very object
// that came in, naming the fan-out as its source: a destination that gives up reaches the
// fan-out, which drops and cancels that branch alone; the stage above and the other branches
// (the detector among them) keep their audio.
class VQAudioMultiplexerQ : public VQAudioSource,
                            public VQAudioDestination,
                            public std::enable_shared_from_this<VQAudioMultiplexerQ> {
public:
    VQAudioMultiplexerQ();

    // A copy of the list, taken on the queue.
    std::vector<std::shared_ptr<VQAudioDestination>> audioDestinations() const;
    std::uint32_t inputSampleRate() const { return inputSampleRate_.load(); }
    const std::shared_ptr<platform::DispatchQueue>& destinationQueue() const { return queue_; }

    // Joining while the stream runs: the rate (when taken) and the start come first.
    void addAudioDestination(std::shared_ptr<VQAudioDestination> destination);
    // While sending, the destination is finished with the handler; otherwise the handler gets
    // on the main queue whether the destination was listed.
    void removeAudioDestination(const std::shared_ptr<VQAudioDestination>& destination, FinishHandler completionHandler);
    // The destinations are told nothing.
    void removeAllAudioDestinations();
    // Both stream flags back to clear.
    void reset();

    bool implementsAudioDestinationDidCancel() const override { return true; }
    void audioDestinationDidCancel(VQAudioDestination* destination) override;

    bool implementsSetInputSampleRate() const override { return true; }
    void audioSourceSetInputSampleRate(VQAudioSource* source, std::uint32_t sampleRate) override;
    void audioSourceWillBeginSending(VQAudioSource* source) override;
    void audioSourceAvailableData(VQAudioSource* source, VQAudioData data) override;
    void audioSourceDidFinishSending(VQAudioSource* source, FinishHandler completionHandler) override;
    void audioSourceDidCancel(VQAudioSource* source, CancelHandler completionHandler) override;
    void audioSourceRunBlockWhenCaughtUp(VQAudioSource* source, Block block) override;

private:
    std::atomic<std::uint32_t> inputSampleRate_{0};
    template <typename Work>
    void serially(Work&& work) const;

    // Held while the fan-out works; recursive, as a destination may call back from inside a
    // forwarded call.
    mutable std::recursive_mutex mutex_;
    mutable std::atomic<std::thread::id> owner_{};
    quillo::FanOut<VQAudioDestination> fanOut_;      // touched only holding mutex_
    std::shared_ptr<platform::DispatchQueue> queue_; // last: stopped before the state it works on goes
};
