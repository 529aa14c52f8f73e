/*
 * Carries start, data and the terminal event from a stage to the one destination below it. Finish
 * and cancel both have to claim terminated_, so a single one of them is passed down and a later
 * one just answers its handler. cancel_ stops the data, while didFail_ makes a finish report
 * false. The mutex guards the destination pointer alone, which is copied or moved out under the
 * lock and then called without it.
 */
#include "Classes/recognition/VQDAudioStage.h"

#include "platform/foundation/DispatchQueue.h"

void VQDRunOnMainQueue(std::function<void()> block) { platform::DispatchQueue::main()->async(std::move(block)); }

std::shared_ptr<VQDAudioDestination> VQDAudioStage::audioDestination() const {
    std::lock_guard lock(mutex_);
    return destination_;
}

void VQDAudioStage::setAudioDestination(std::shared_ptr<VQDAudioDestination> destination) {
    std::lock_guard lock(mutex_);
    destination_ = std::move(destination);
}

void VQDAudioStage::audioDestinationDidCancel(VQDAudioDestination* destination) {
    // didFail_ stays unset, so a finish that comes after the destination gave up finds no
    // destination and reports true.
    cancel_ = true;
    std::lock_guard lock(mutex_);
    if (destination_.get() == destination) {
        destination_.reset();
    }
}

// The exchange returns the old value, so of several callers, even on different threads, exactly
// one gets true.
bool VQDAudioStage::takeTerminal() { return !terminated_.exchange(true); }

bool VQDAudioStage::refuseIfCancelled(VQDAudioSource* source) {
    if (!cancel_) {
        return false;
    }
    if (source) {
        source->audioDestinationDidCancel(this);
    }
    // The source forgets this stage now and its finish will not come: a stage that failed
    // closes its destination here, so every destination still hears its one terminal event.
    if (didFail_) {
        // Further refused chunks may come through here too, but the terminal event is claimed
        // once, so the destination is finished once. After a cancel from upstream it is already
        // claimed and nothing is sent.
        sendFinish(nullptr);
    }
    return true;
}

void VQDAudioStage::sendBegin(unsigned sampleRate) {
    auto destination = audioDestination();
    if (!destination) {
        return;
    }
    // The rate goes ahead of the start because a destination may set itself up on the start, as
    // the resampler does with its converter.
    if (destination->implementsSetInputSampleRate()) {
        destination->audioSourceSetInputSampleRate(this, sampleRate);
    }
    destination->audioSourceWillBeginSending(this);
}

void VQDAudioStage::sendBytes(const std::uint8_t* bytes, std::size_t length) {
    if (length == 0 || cancel_) {
        return;
    }
    if (auto destination = audioDestination()) {
        destination->audioSourceAvailableBytes(this, bytes, length);
    }
}

void VQDAudioStage::sendFinish(FinishHandler completion) {
    if (!takeTerminal()) {
        if (completion) {
            VQDRunOnMainQueue([completion] { completion(false); });
        }
        return;
    }
    std::shared_ptr<VQDAudioDestination> destination;
    {
        std::lock_guard lock(mutex_);
        // Moving the pointer out detaches the destination, while the local copy keeps it alive
        // through the call below.
        destination = std::move(destination_);
    }
    if (didFail_) {
        if (destination) {
            destination->audioSourceDidFinishSending(this, nullptr);
        }
        if (completion) {
            VQDRunOnMainQueue([completion] { completion(false); });
        }
    } else if (destination) {
        destination->audioSourceDidFinishSending(this, std::move(completion));
    } else if (completion) {
        VQDRunOnMainQueue([completion] { completion(true); });
    }
}

void VQDAudioStage::audioSourceDidCancel(VQDAudioSource* source, CancelHandler completion) {
    // Both flags are set before the terminal event is claimed, so data is refused even if a finish
    // went out earlier.
    cancel_ = true;
    didFail_ = true;
    if (!takeTerminal()) {
        if (completion) {
            VQDRunOnMainQueue(std::move(completion));
        }
        return;
    }
    dropHeldAudio();
    std::shared_ptr<VQDAudioDestination> destination;
    {
        std::lock_guard lock(mutex_);
        destination = std::move(destination_);
    }
    if (destination) {
        // The destination calls back on the main queue; the stage's handler follows it there.
        destination->audioSourceDidCancel(this, [destination, completion] {
            if (completion) {
                completion();
            }
        });
    } else if (completion) {
        VQDRunOnMainQueue(std::move(completion));
    }
}

void VQDAudioStage::audioSourceRunBlockWhenCaughtUp(VQDAudioSource* source, Block block) {
    if (auto destination = audioDestination()) {
        destination->audioSourceRunBlockWhenCaughtUp(this, std::move(block));
    } else if (block) {
        VQDRunOnMainQueue(std::move(block));
    }
}
