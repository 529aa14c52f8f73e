/*
 * Carries begin, data, finish and cancel from a converting stage to its single destination. The
 * destination pointer is guarded by a mutex because several threads may read or replace it, while
 * queued work runs in order on the stage's serial queue. Finish and cancel compete for one
 * terminal flag, and the one that takes it detaches the destination and sends it the last event.
 */
#include "VQQuillo/VQAudioStage.h"

#include "VQQuillo/VQMainQueue.h"

VQAudioStage::VQAudioStage(const char* queueSuffix)
    : queue_(platform::DispatchQueue::create(std::string(kVQQueueLabelPrefix) + queueSuffix)) {}

std::shared_ptr<VQAudioDestination> VQAudioStage::audioDestination() const {
    std::lock_guard lock(mutex_);
    return destination_;
}

void VQAudioStage::setAudioDestination(std::shared_ptr<VQAudioDestination> destination) {
    std::lock_guard lock(mutex_);
    destination_ = std::move(destination);
}

std::shared_ptr<VQAudioDestination> VQAudioStage::detachDestination() {
    std::lock_guard lock(mutex_);
    return std::move(destination_);
}

// The captured self is what lets callers capture a bare this in their work.
void VQAudioStage::onQueue(std::function<void()> work) {
    queue_->async([self = shared_from_this(), work = std::move(work)] { work(); });
}

void VQAudioStage::audioDestinationDidCancel(VQAudioDestination* destination) {
    cancel_ = true;
    onQueue([this, destination] {
        std::lock_guard lock(mutex_);
        // The pointers are compared so that a destination set in the meantime is not dropped by a
        // late cancel from its predecessor.
        if (destination_.get() == destination) {
            destination_.reset();
        }
    });
}

void VQAudioStage::audioSourceRunBlockWhenCaughtUp(VQAudioSource* source, Block block) {
    onQueue([this, block = std::move(block)]() mutable {
        if (auto destination = audioDestination()) {
            // Running on the queue puts the request behind data work queued earlier, and each
            // stage repeats this for the next one downstream.
            destination->audioSourceRunBlockWhenCaughtUp(this, std::move(block));
        } else if (block) {
            dispatch_main_queue(std::move(block));
        }
    });
}

void VQAudioStage::sendBegin(std::uint32_t sampleRate) {
    auto destination = audioDestination();
    if (!destination) {
        return;
    }
    // The rate goes out ahead of the start, so a destination that takes it knows it before any
    // data arrives.
    if (destination->implementsSetInputSampleRate()) {
        destination->audioSourceSetInputSampleRate(this, sampleRate);
    }
    destination->audioSourceWillBeginSending(this);
}

void VQAudioStage::sendData(VQAudioData data) {
    if (auto destination = audioDestination()) {
        destination->audioSourceAvailableData(this, std::move(data));
    }
}

bool VQAudioStage::refuseIfCancelled(VQAudioSource* source) {
    if (!cancel_) {
        return false;
    }
    if (source && source->implementsAudioDestinationDidCancel()) {
        source->audioDestinationDidCancel(this);
    }
    return true;
}

void VQAudioStage::deliverFinish(FinishHandler completionHandler) {
    if (!takeTerminal()) {
        if (completionHandler) {
            dispatch_main_queue([completionHandler] { completionHandler(false); });
        }
        return;
    }
    // Detached before the hop to the main queue, so anything sent from here on finds no
    // destination.
    auto destination = detachDestination();
    dispatch_main_queue([self = shared_from_this(), destination, completionHandler = std::move(completionHandler)] {
        // Read when the block runs, so a cancel that arrives while the finish is still waiting
        // turns it into a failed one.
        if (self->didFail_) {
            if (destination) {
                destination->audioSourceDidFinishSending(self.get(), nullptr);
            }
            if (completionHandler) {
                completionHandler(false);
            }
        } else if (destination) {
            destination->audioSourceDidFinishSending(self.get(), completionHandler);
        } else if (completionHandler) {
            completionHandler(true);
        }
    });
}

void VQAudioStage::cancelNow(CancelHandler completionHandler) {
    // Both flags are set even when a finish already took the terminal flag: later data is still
    // refused, and a finish waiting on the main queue reports failure.
    cancel_ = true;
    didFail_ = true;
    if (!takeTerminal()) {
        dispatch_main_queue(std::move(completionHandler));
        return;
    }
    // Behind the work already queued, so the cancel is the last thing the destination hears.
    onQueue([this, completionHandler = std::move(completionHandler)]() mutable {
        auto destination = detachDestination();
        if (!destination) {
            dispatch_main_queue(std::move(completionHandler));
            return;
        }
        destination->audioSourceDidCancel(this, [self = shared_from_this(), destination, completionHandler]() mutable {
            // Held until the destination has answered, then let go of on the stage's queue.
            self->queue_->async([destination = std::move(destination), completionHandler]() mutable {
                destination.reset();
                dispatch_main_queue(std::move(completionHandler));
            });
        });
    });
}
