#pragma once

#include "VQQuillo/VQAudioDestination.h"
#include "platform/foundation/DispatchQueue.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

// What the SDK's converting stages (resampler, encoders, decoders) share: a serial queue of
// their own, one downstream destination, the cancel and failure flags, and the hand-over of
// finish, cancel and caught-up requests to the destination. Stages are made with make_shared:
// queued work keeps its stage alive until it has run.
class VQAudioStage : public VQAudioSource, public VQAudioDestination, public std::enable_shared_from_this<VQAudioStage> {
public:
    explicit VQAudioStage(const char* queueSuffix);

    std::shared_ptr<VQAudioDestination> audioDestination() const;
    void setAudioDestination(std::shared_ptr<VQAudioDestination> destination);
    const std::shared_ptr<platform::DispatchQueue>& queue() const { return queue_; }
    bool isCancelled() const { return cancel_.load(); }
    bool didFail() const { return didFail_.load(); }

    // The destination takes no more: stop at once, drop it on the queue; the source is not told.
    bool implementsAudioDestinationDidCancel() const override { return true; }
    void audioDestinationDidCancel(VQAudioDestination* destination) override;
    void audioSourceRunBlockWhenCaughtUp(VQAudioSource* source, Block block) override;

protected:
    // Runs the work on the queue, keeping the stage alive until it has.
    void onQueue(std::function<void()> work);
    // Takes the destination off the stage.
    std::shared_ptr<VQAudioDestination> detachDestination();
    // Rate (when taken) and start, with this stage as source.
    void sendBegin(std::uint32_t sampleRate);
    void sendData(VQAudioData data);
    // On the main queue: a failed stage finishes its destination without a handler and answers
    // false; otherwise the destination gets the caller's handler, and without one the handler
    // gets true. A second finish or cancel only answers its handler (a finish with false).
    void deliverFinish(FinishHandler completionHandler);
    // Marks the stage cancelled and failed at once; behind the queued work the destination is
    // detached and sent the cancel, and the caller's handler follows the destination's on the
    // main queue.
    void cancelNow(CancelHandler completionHandler);
    // Refuses data after a cancel: tells the sender so it drops this stage.
    bool refuseIfCancelled(VQAudioSource* source);
    bool takeTerminal() { return !terminated_.exchange(true); }

    std::atomic<bool> cancel_{false};
    std::atomic<bool> didFail_{false};

private:
    std::shared_ptr<platform::DispatchQueue> queue_;
    mutable std::mutex mutex_;
    std::shared_ptr<VQAudioDestination> destination_;
    std::atomic<bool> terminated_{false};
};
