#include "VQQuillo/VQAudioMultiplexerQ.h"

#include "VQQuillo/VQMainQueue.h"

#include <string>

VQAudioMultiplexerQ::VQAudioMultiplexerQ()
    : fanOut_([this](const std::shared_ptr<VQAudioDestination>& branch) { branch->audioSourceDidCancel(this, nullptr); }),
      queue_(platform::DispatchQueue::create(std::string(kVQQueueLabelPrefix) + ".audiomux")) {}

std::vector<std::shared_ptr<VQAudioDestination>> VQAudioMultiplexerQ::audioDestinations() const {
    std::vector<std::shared_ptr<VQAudioDestination>> copy;
    queue_->sync([&] { copy = fanOut_.destinations(); });
    return copy;
}

void VQAudioMultiplexerQ::addAudioDestination(std::shared_ptr<VQAudioDestination> destination) {
    queue_->sync([&] {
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
    queue_->sync([&] {
        bool found = destination && fanOut_.remove(destination.get());
        if (found && fanOut_.didBeginSending()) {
            destination->audioSourceDidFinishSending(this, std::move(completionHandler));
        } else if (completionHandler) {
            dispatch_main_queue([completionHandler = std::move(completionHandler), found] { completionHandler(found); });
        }
    });
}

void VQAudioMultiplexerQ::removeAllAudioDestinations() {
    queue_->sync([&] { fanOut_.removeAll(); });
}

void VQAudioMultiplexerQ::reset() {
    // On the queue, so a reset never races a forwarded call.
    queue_->sync([&] { fanOut_.reset(); });
}

void VQAudioMultiplexerQ::audioDestinationDidCancel(VQAudioDestination* destination) {
    // Usually called from inside a forwarded call, on the queue: waiting for the queue there
    // would wait on itself.
    if (queue_->isCurrent()) {
        fanOut_.refuse(destination);
    } else {
        queue_->async([weak = weak_from_this(), destination] {
            if (auto self = weak.lock()) {
                self->fanOut_.refuse(destination);
            }
        });
    }
}

void VQAudioMultiplexerQ::audioSourceSetInputSampleRate(VQAudioSource* source, std::uint32_t sampleRate) {
    inputSampleRate_ = sampleRate;
    queue_->sync([&] {
        fanOut_.forEach([&](const auto& destination) {
            if (destination->implementsSetInputSampleRate()) {
                destination->audioSourceSetInputSampleRate(this, sampleRate);
            }
        });
    });
}

void VQAudioMultiplexerQ::audioSourceWillBeginSending(VQAudioSource* source) {
    queue_->sync([&] {
        if (fanOut_.didBeginSending()) {
            return;
        }
        fanOut_.forEach([&](const auto& destination) { destination->audioSourceWillBeginSending(this); });
        fanOut_.beginStream();
    });
}

void VQAudioMultiplexerQ::audioSourceAvailableData(VQAudioSource* source, VQAudioData data) {
    queue_->sync([&] {
        fanOut_.forEach([&](const auto& destination) { destination->audioSourceAvailableData(this, data); });
    });
}

void VQAudioMultiplexerQ::audioSourceDidFinishSending(VQAudioSource* source, FinishHandler completionHandler) {
    queue_->sync([&] {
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
    queue_->sync([&] {
        fanOut_.markFailed();
        fanOut_.cancelAll(this, std::move(completionHandler));
    });
}

void VQAudioMultiplexerQ::audioSourceRunBlockWhenCaughtUp(VQAudioSource* source, Block block) {
    queue_->sync([&] {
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
