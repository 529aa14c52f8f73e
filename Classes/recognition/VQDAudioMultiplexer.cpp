/*
 * Relays one audio stream to a list of destinations kept in a FanOut, naming itself as the source
 * so that a branch answers to the multiplexer and not to the real sender. Stream events are
 * forwarded in a loop over the list under the same mutex that list changes take, so a change made
 * on another thread falls between two events. The FanOut also holds the input rate and whether the
 * stream has begun, and a destination that joins late is brought up to date from these before it
 * gets audio.
 */
#include "Classes/recognition/VQDAudioMultiplexer.h"

#include "Classes/recognition/VQDAudioStage.h"

VQDAudioMultiplexer::VQDAudioMultiplexer()
    : fanOut_([this](const std::shared_ptr<VQDAudioDestination>& branch) { branch->audioSourceDidCancel(this, nullptr); }) {}

std::vector<std::shared_ptr<VQDAudioDestination>> VQDAudioMultiplexer::audioDestinations() const {
    std::lock_guard lock(mutex_);
    return fanOut_.destinations();
}

bool VQDAudioMultiplexer::containsAudioDestination(const VQDAudioDestination* destination) const {
    std::lock_guard lock(mutex_);
    return fanOut_.contains(destination);
}

bool VQDAudioMultiplexer::isSending() const {
    std::lock_guard lock(mutex_);
    return fanOut_.didBeginSending();
}

unsigned VQDAudioMultiplexer::inputSampleRate() const {
    std::lock_guard lock(mutex_);
    return fanOut_.inputSampleRate();
}

void VQDAudioMultiplexer::addAudioDestination(std::shared_ptr<VQDAudioDestination> destination,
                                              std::span<const std::uint8_t> leadIn) {
    std::lock_guard lock(mutex_);
    fanOut_.add(std::move(destination), [&](const std::shared_ptr<VQDAudioDestination>& joiner) {
        if (joiner->implementsSetInputSampleRate()) {
            joiner->audioSourceSetInputSampleRate(this, fanOut_.inputSampleRate());
        }
        joiner->audioSourceWillBeginSending(this);
        // On hearing of the start the joiner may give up, which re-enters
        // audioDestinationDidCancel on this thread and takes it off the list. The check keeps the
        // lead-in from a branch that has already gone.
        if (!leadIn.empty() && fanOut_.contains(joiner.get())) {
            joiner->audioSourceAvailableBytes(this, leadIn.data(), leadIn.size());
        }
    });
}

// No finish or cancel goes out from here, so ending the destination's stream is left to whoever
// detaches it.
bool VQDAudioMultiplexer::detachAudioDestination(const VQDAudioDestination* destination) {
    std::lock_guard lock(mutex_);
    return fanOut_.remove(destination) != nullptr;
}

void VQDAudioMultiplexer::removeAudioDestination(const std::shared_ptr<VQDAudioDestination>& destination,
                                                 VQDAudioDestination::FinishHandler completion) {
    std::lock_guard lock(mutex_);
    // Taken off the list before the finish, so no chunk can follow it. Removing the same
    // destination a second time finds nothing and reports false.
    bool found = fanOut_.remove(destination.get()) != nullptr;
    if (found && fanOut_.didBeginSending()) {
        destination->audioSourceDidFinishSending(this, std::move(completion));
    } else if (completion) {
        VQDRunOnMainQueue([completion = std::move(completion), found] { completion(found); });
    }
}

void VQDAudioMultiplexer::removeAllAudioDestinations() {
    std::lock_guard lock(mutex_);
    fanOut_.removeAll();
}

void VQDAudioMultiplexer::audioDestinationDidCancel(VQDAudioDestination* destination) {
    std::lock_guard lock(mutex_);
    fanOut_.refuse(destination);
}

void VQDAudioMultiplexer::audioSourceSetInputSampleRate(VQDAudioSource* source, unsigned sampleRate) {
    std::lock_guard lock(mutex_);
    // Stored even when the list is empty, because addAudioDestination passes this rate to later
    // joiners.
    fanOut_.setInputSampleRate(sampleRate);
    fanOut_.forEach([&](const auto& destination) {
        if (destination->implementsSetInputSampleRate()) {
            destination->audioSourceSetInputSampleRate(this, sampleRate);
        }
    });
}

void VQDAudioMultiplexer::audioSourceWillBeginSending(VQDAudioSource* source) {
    std::lock_guard lock(mutex_);
    // A repeated begin is swallowed while the stream runs, so the destinations do not see a second
    // start.
    if (!fanOut_.didBeginSending()) {
        fanOut_.forEach([&](const auto& destination) { destination->audioSourceWillBeginSending(this); });
        fanOut_.beginStream();
    }
}

void VQDAudioMultiplexer::audioSourceAvailableBytes(VQDAudioSource* source, const std::uint8_t* bytes, std::size_t length) {
    std::lock_guard lock(mutex_);
    fanOut_.forEach([&](const auto& destination) { destination->audioSourceAvailableBytes(this, bytes, length); });
}

void VQDAudioMultiplexer::audioSourceDidFinishSending(VQDAudioSource* source, FinishHandler completion) {
    std::lock_guard lock(mutex_);
    // The group begins with one hold of its own, released after the loop: two destinations make
    // two enters and three leaves. The handler therefore still fires when the list is empty, and a
    // destination that answers at once cannot complete the group before the others have entered
    // it.
    auto group = quillo::GroupedCompletion::make(std::move(completion));
    fanOut_.forEach([&](const auto& destination) {
        group->enter();
        destination->audioSourceDidFinishSending(this, [group](bool ok) { group->leave(ok); });
    });
    group->leave();
    fanOut_.reset();
}

void VQDAudioMultiplexer::audioSourceDidCancel(VQDAudioSource* source, CancelHandler completion) {
    std::lock_guard lock(mutex_);
    fanOut_.cancelAll(this, std::move(completion));
}

void VQDAudioMultiplexer::audioSourceRunBlockWhenCaughtUp(VQDAudioSource* source, Block block) {
    std::lock_guard lock(mutex_);
    // Left empty when there is no block, since a wrapper around an empty function would throw when
    // called.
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
}
