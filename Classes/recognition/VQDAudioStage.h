#pragma once

#include "Classes/recognition/VQDAudioDestination.h"

#include <atomic>
#include <memory>
#include <mutex>

// What the converting stages (resampler, encoders, decoders) share: one downstream destination,
// the cancel and failure flags, and the finish, cancel and caught-up hand-over to the destination.
// A stage works on the thread that calls it; its source calls it from one thread at a time.
class VQDAudioStage : public VQDAudioSource, public VQDAudioDestination {
public:
    std::shared_ptr<VQDAudioDestination> audioDestination() const;
    void setAudioDestination(std::shared_ptr<VQDAudioDestination> destination);

    bool isCancelled() const { return cancel_.load(); }
    bool didFail() const { return didFail_.load(); }

    // The destination takes no more: stop converting and drop it; the source is not told.
    void audioDestinationDidCancel(VQDAudioDestination* destination) override;
    // Marks the stage cancelled and failed, drops held audio, detaches the destination and
    // passes the cancel on; the handler runs after the destination's.
    void audioSourceDidCancel(VQDAudioSource* source, CancelHandler completion) override;
    void audioSourceRunBlockWhenCaughtUp(VQDAudioSource* source, Block block) override;

protected:
    // Rate (when the destination takes it) and start, with this stage as source.
    void sendBegin(unsigned sampleRate);
    void sendBytes(const std::uint8_t* bytes, std::size_t length);
    // Hands the finish on. A failed stage still finishes its destination (with no handler) so
    // it can close, and reports false. Later terminal events only answer their handler.
    void sendFinish(FinishHandler completion);
    // Refuses data after a cancel: tells the sender so it detaches this stage; a failed stage
    // then finishes its destination (with no handler) as a finish from upstream would have.
    bool refuseIfCancelled(VQDAudioSource* source);
    void markFailed() { didFail_ = true; }
    // Takes the terminal event; false when the stage had one already.
    bool takeTerminal();
    virtual void dropHeldAudio() {}

    std::atomic<bool> cancel_{false};
    std::atomic<bool> didFail_{false};

private:
    mutable std::mutex mutex_;
    std::shared_ptr<VQDAudioDestination> destination_;
    std::atomic<bool> terminated_{false};
};

// Runs the block on the main queue.
void VQDRunOnMainQueue(std::function<void()> block);
