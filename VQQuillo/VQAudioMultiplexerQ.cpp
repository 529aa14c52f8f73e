/*
 * Forwards one audio stream to a changing list of destinations. The public calls that touch the
 * list or the stream pass through serially(), which takes the recursive mutex, records the holding
 * thread in owner_ and then works on fanOut_ with this object as the source. That record lets
 * audioDestinationDidCancel() tell a cancel made inside a forwarded call, which it applies at
 * once, from one made elsewhere, which goes through queue_. Finish and caught-up calls gather the
 * answers of the branches in a group, so the source gets one completion.
 */
#include "VQQuillo/VQAudioMultiplexerQ.h"

#include "VQQuillo/VQMainQueue.h"

#include <string>
#include <thread>

VQAudioMultiplexerQ::VQAudioMultiplexerQ()
    : fanOut_([this](const std::shared_ptr<VQAudioDestination>& branch) { branch->audioSourceDidCancel(this, nullptr); }),
      queue_(platform::DispatchQueue::create(std::string(kVQQueueLabelPrefix) + ".audiomux")) {}

// Calls can nest on one thread, so the earlier owner is put back instead of cleared. After an
// inner call the outer one still counts as holding the fan-out, and a cancel arriving then is
// still applied directly.
template <typename Work>
void VQAudioMultiplexerQ::serially(Work&& work) const {
    std::lock_guard lock(mutex_);
    std::thread::id outer = owner_.exchange(std::this_thread::get_id());
    work();
    owner_ = outer;
}

std::vector<std::shared_ptr<VQAudioDestination>> VQAudioMultiplexerQ::audioDestinations() const {
    std::vector<std::shared_ptr<VQAudioDestination>> copy;
    serially([&] { copy = fanOut_.destinations(); });
    return copy;
}

void VQAudioMultiplexerQ::addAudioDestination(std::shared_ptr<VQAudioDestination> destination) {
    serially([&] {
        fanOut_.add(std::move(destination), [&](const std::shared_ptr<VQAudioDestination>& joiner) {
            if (joiner->implementsSetInputSampleRate()) {
                joiner->audioSourceSetInputSampleRate(this, inputSampleRate_.load());
            }
            joiner->audioSourceWillBeginSending(this);
        });
    });
}

void VQAudioMultiplexerQ::removeAudioDestination(const std::shared_ptr<VQAudioDestination>& destination,
                                                 FinishHandler completionHandler) {
    serially([&] {
        bool found = destination && fanOut_.remove(destination.get());
        // Found and sending: the destination gets the finish and takes over the handler. Found but
        // idle: the handler gets true. Not listed, or null: it gets false.
        if (found && fanOut_.didBeginSending()) {
            destination->audioSourceDidFinishSending(this, std::move(completionHandler));
        } else if (completionHandler) {
            dispatch_main_queue([completionHandler = std::move(completionHandler), found] { completionHandler(found); });
        }
    });
}

void VQAudioMultiplexerQ::removeAllAudioDestinations() {
    serially([&] { fanOut_.removeAll(); });
}

void VQAudioMultiplexerQ::reset() {
    // Holding the fan-out, so a reset never races a forwarded call.
    serially([&] { fanOut_.reset(); });
}

void VQAudioMultiplexerQ::audioDestinationDidCancel(VQAudioDestination* destination) {
    // Usually called from inside a forwarded call, on the thread that holds the fan-out: waiting
    // for it there would wait on itself.
    if (owner_.load() == std::this_thread::get_id()) {
        fanOut_.refuse(destination);
    } else {
        // The queued work holds only a weak pointer, so a late cancel neither keeps the fan-out
        // alive nor touches it after it is gone.
        queue_->async([weak = weak_from_this(), destination] {
            if (auto self = weak.lock()) {
                self->serially([&] { self->fanOut_.refuse(destination); });
            }
        });
    }
}

void VQAudioMultiplexerQ::audioSourceSetInputSampleRate(VQAudioSource* source, std::uint32_t sampleRate) {
    // Stored before the mutex is taken, so a destination that joins after this call finds the new
    // rate. One joining in between may be told the same rate twice.
    inputSampleRate_ = sampleRate;
    serially([&] {
        fanOut_.forEach([&](const auto& destination) {
            if (destination->implementsSetInputSampleRate()) {
                destination->audioSourceSetInputSampleRate(this, sampleRate);
            }
        });
    });
}

void VQAudioMultiplexerQ::audioSourceWillBeginSending(VQAudioSource* source) {
    serially([&] {
        // A repeated begin is dropped while the stream runs, so the branches do not see a second
        // start.
        if (fanOut_.didBeginSending()) {
            return;
        }
        fanOut_.forEach([&](const auto& destination) { destination->audioSourceWillBeginSending(this); });
        fanOut_.beginStream();
    });
}

void VQAudioMultiplexerQ::audioSourceAvailableData(VQAudioSource* source, VQAudioData data) {
    serially([&] { fanOut_.forEach([&](const auto& destination) { destination->audioSourceAvailableData(this, data); }); });
}

void VQAudioMultiplexerQ::audioSourceDidFinishSending(VQAudioSource* source, FinishHandler completionHandler) {
    serially([&] {
        // With two branches there are two enters and three leaves. The extra leave after the loop
        // closes the group, so a branch that answers at once cannot complete it before the others
        // have entered, and an empty list still completes.
        auto group = quillo::GroupedCompletion::make(std::move(completionHandler));
        fanOut_.forEach([&](const auto& destination) {
            group->enter();
            destination->audioSourceDidFinishSending(this, [group](bool success) { group->leave(success); });
        });
        group->leave();
        fanOut_.reset();
    });
}

void VQAudioMultiplexerQ::audioSourceDidCancel(VQAudioSource* source, CancelHandler completionHandler) {
    serially([&] {
        // Marking and cancelling happen under one hold of the mutex, so no buffer from another
        // thread can slip in between.
        fanOut_.markFailed();
        fanOut_.cancelAll(this, std::move(completionHandler));
    });
}

void VQAudioMultiplexerQ::audioSourceRunBlockWhenCaughtUp(VQAudioSource* source, Block block) {
    serially([&] {
        // Stays empty for an empty block, so the group never calls an empty function.
        std::function<void(bool)> done;
        if (block) {
            done = [block = std::move(block)](bool) { block(); };
        }
        auto group = quillo::GroupedCompletion::make(std::move(done));
        fanOut_.forEach([&](const auto& destination) {
            group->enter();
            destination->audioSourceRunBlockWhenCaughtUp(this, [group] { group->leave(); });
        });
        group->leave();
    });
}
