#include "Classes/recognition/VQDAudioMultiplexer.h"

#include "Classes/recognition/VQDAudioStage.h"

#include <algorithm>
#include <atomic>

namespace {

// Collects the callbacks of several destinations and calls the handler once all have answered.
struct Gathering {
    std::atomic<int> pending;
    std::atomic<bool> failed{false};
    std::function<void(bool)> done;

    static std::shared_ptr<Gathering> make(int count, std::function<void(bool)> done) {
        auto gathering = std::make_shared<Gathering>();
        gathering->pending = count + 1; // the extra one is released once every call is made
        gathering->done = std::move(done);
        return gathering;
    }
    void leave(bool ok = true) {
        if (!ok) {
            failed = true;
        }
        if (--pending == 0 && done) {
            bool success = !failed;
            VQDRunOnMainQueue([done = std::move(done), success] { done(success); });
        }
    }
};

} // namespace

std::vector<std::shared_ptr<VQDAudioDestination>> VQDAudioMultiplexer::audioDestinations() const {
    std::lock_guard lock(mutex_);
    return destinations_;
}

bool VQDAudioMultiplexer::containsAudioDestination(const VQDAudioDestination* destination) const {
    std::lock_guard lock(mutex_);
    return std::any_of(destinations_.begin(), destinations_.end(),
                       [&](const auto& d) { return d.get() == destination; });
}

bool VQDAudioMultiplexer::isSending() const {
    std::lock_guard lock(mutex_);
    return didBeginSending_;
}

unsigned VQDAudioMultiplexer::inputSampleRate() const {
    std::lock_guard lock(mutex_);
    return inputSampleRate_;
}

void VQDAudioMultiplexer::addAudioDestination(std::shared_ptr<VQDAudioDestination> destination,
                                              std::span<const std::uint8_t> leadIn) {
    if (!destination) {
        return;
    }
    std::lock_guard lock(mutex_);
    destinations_.push_back(destination);
    if (didBeginSending_) {
        ++forwarding_;
        if (destination->implementsSetInputSampleRate()) {
            destination->audioSourceSetInputSampleRate(this, inputSampleRate_);
        }
        destination->audioSourceWillBeginSending(this);
        if (!leadIn.empty()) {
            destination->audioSourceAvailableBytes(this, leadIn.data(), leadIn.size());
        }
        --forwarding_;
        cancelRefusedLocked();
    }
}

bool VQDAudioMultiplexer::detachAudioDestination(const VQDAudioDestination* destination) {
    std::lock_guard lock(mutex_);
    auto it = std::find_if(destinations_.begin(), destinations_.end(),
                           [&](const auto& d) { return d.get() == destination; });
    if (it == destinations_.end()) {
        return false;
    }
    destinations_.erase(it);
    return true;
}

void VQDAudioMultiplexer::removeAudioDestination(const std::shared_ptr<VQDAudioDestination>& destination,
                                                 VQDAudioDestination::FinishHandler completion) {
    std::lock_guard lock(mutex_);
    bool found = detachAudioDestination(destination.get());
    if (found && didBeginSending_) {
        destination->audioSourceDidFinishSending(this, std::move(completion));
    } else if (completion) {
        VQDRunOnMainQueue([completion = std::move(completion), found] { completion(found); });
    }
}

void VQDAudioMultiplexer::removeAllAudioDestinations() {
    std::lock_guard lock(mutex_);
    destinations_.clear();
}

void VQDAudioMultiplexer::audioDestinationDidCancel(VQDAudioDestination* destination) {
    std::lock_guard lock(mutex_);
    auto it = std::find_if(destinations_.begin(), destinations_.end(),
                           [&](const auto& d) { return d.get() == destination; });
    if (it == destinations_.end()) {
        return;
    }
    refused_.push_back(*it);
    destinations_.erase(it);
    if (forwarding_ == 0) {
        cancelRefusedLocked();
    }
}

void VQDAudioMultiplexer::cancelRefusedLocked() {
    // The branch gets its one terminal event once the forwarded call that it refused is over.
    auto refused = std::move(refused_);
    refused_.clear();
    for (auto& destination : refused) {
        destination->audioSourceDidCancel(this, nullptr);
    }
}

void VQDAudioMultiplexer::audioSourceSetInputSampleRate(VQDAudioSource* source, unsigned sampleRate) {
    std::lock_guard lock(mutex_);
    inputSampleRate_ = sampleRate;
    ++forwarding_;
    for (auto destination : std::vector(destinations_)) {
        if (destination->implementsSetInputSampleRate()) {
            destination->audioSourceSetInputSampleRate(this, sampleRate);
        }
    }
    --forwarding_;
    cancelRefusedLocked();
}

void VQDAudioMultiplexer::audioSourceWillBeginSending(VQDAudioSource* source) {
    std::lock_guard lock(mutex_);
    if (didBeginSending_) {
        return;
    }
    ++forwarding_;
    for (auto destination : std::vector(destinations_)) {
        destination->audioSourceWillBeginSending(this);
    }
    --forwarding_;
    didBeginSending_ = true;
    cancelRefusedLocked();
}

void VQDAudioMultiplexer::audioSourceAvailableBytes(VQDAudioSource* source, const std::uint8_t* bytes,
                                                    std::size_t length) {
    std::lock_guard lock(mutex_);
    ++forwarding_;
    for (auto destination : std::vector(destinations_)) {
        destination->audioSourceAvailableBytes(this, bytes, length);
    }
    --forwarding_;
    cancelRefusedLocked();
}

void VQDAudioMultiplexer::audioSourceDidFinishSending(VQDAudioSource* source, FinishHandler completion) {
    std::lock_guard lock(mutex_);
    auto destinations = destinations_;
    auto gathering = Gathering::make(static_cast<int>(destinations.size()), std::move(completion));
    for (auto& destination : destinations) {
        destination->audioSourceDidFinishSending(this, [gathering](bool ok) { gathering->leave(ok); });
    }
    gathering->leave();
    didBeginSending_ = false;
}

void VQDAudioMultiplexer::audioSourceDidCancel(VQDAudioSource* source, CancelHandler completion) {
    std::lock_guard lock(mutex_);
    auto destinations = destinations_;
    std::function<void(bool)> done;
    if (completion) {
        done = [completion = std::move(completion)](bool) { completion(); };
    }
    auto gathering = Gathering::make(static_cast<int>(destinations.size()), std::move(done));
    for (auto& destination : destinations) {
        destination->audioSourceDidCancel(this, [gathering] { gathering->leave(); });
    }
    gathering->leave();
    didBeginSending_ = false;
}

void VQDAudioMultiplexer::audioSourceRunBlockWhenCaughtUp(VQDAudioSource* source, Block block) {
    std::lock_guard lock(mutex_);
    auto destinations = destinations_;
    std::function<void(bool)> done;
    if (block) {
        done = [block = std::move(block)](bool) { block(); };
    }
    auto gathering = Gathering::make(static_cast<int>(destinations.size()), std::move(done));
    for (auto& destination : destinations) {
        destination->audioSourceRunBlockWhenCaughtUp(this, [gathering] { gathering->leave(); });
    }
    gathering->leave();
}

