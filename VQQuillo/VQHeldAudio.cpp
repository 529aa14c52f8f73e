#include "VQQuillo/VQHeldAudio.h"

#include <algorithm>
#include <utility>

VQHeldAudio::VQHeldAudio(std::uint32_t sampleRate) : sampleRate_(sampleRate) {}

void VQHeldAudio::setSampleRate(std::uint32_t sampleRate) {
    std::lock_guard lock(mutex_);
    sampleRate_ = sampleRate;
    if (joiner_ && joiner_->implementsSetInputSampleRate()) joiner_->audioSourceSetInputSampleRate(this, sampleRate);
}

void VQHeldAudio::beginStream() {
    std::lock_guard lock(mutex_);
    pieces_.clear();
    heldSamples_ = 0;
    position_ = 0;
    received_ = 0;
    marked_ = false;
    began_ = true;
    if (!joiner_) return;
    if (joiner_->implementsSetInputSampleRate()) joiner_->audioSourceSetInputSampleRate(this, sampleRate_);
    joiner_->audioSourceWillBeginSending(this);
}

void VQHeldAudio::append(const VQAudioData& data, bool queued) {
    if (!data || data->size() < 2) return;
    std::lock_guard lock(mutex_);
    const std::uint64_t samples = data->size() / 2;
    received_ += samples;
    const std::uint64_t start = position_;
    if (queued) position_ += samples;
    // Live: what a joiner has been sent is not kept again.
    if (joiner_) return joiner_->audioSourceAvailableData(this, data);
    pieces_.push_back(Piece{start, data, queued});
    heldSamples_ += samples;
    trim();
}

void VQHeldAudio::trim() {
    const auto kept = static_cast<std::uint64_t>(kMaxSeconds * sampleRate_);
    // Whole pieces only: the oldest kept piece may begin a little before the limit.
    while (!pieces_.empty() && heldSamples_ - pieces_.front().data->size() / 2 >= kept) {
        heldSamples_ -= pieces_.front().data->size() / 2;
        pieces_.pop_front();
    }
}

std::shared_ptr<VQAudioDestination> VQHeldAudio::endStream() {
    std::lock_guard lock(mutex_);
    began_ = false;
    pieces_.clear();
    heldSamples_ = 0;
    marked_ = false;
    return std::exchange(joiner_, nullptr);
}

void VQHeldAudio::finishStream(VQAudioDestination::FinishHandler completionHandler) {
    if (auto joiner = endStream())
        joiner->audioSourceDidFinishSending(this, std::move(completionHandler));
    else if (completionHandler)
        dispatch_main_queue([completionHandler = std::move(completionHandler)] { completionHandler(true); });
}

void VQHeldAudio::cancelStream(VQAudioDestination::CancelHandler completionHandler) {
    if (auto joiner = endStream())
        joiner->audioSourceDidCancel(this, std::move(completionHandler));
    else if (completionHandler)
        dispatch_main_queue(std::move(completionHandler));
}

std::uint64_t VQHeldAudio::position() const {
    std::lock_guard lock(mutex_);
    return position_;
}

std::uint64_t VQHeldAudio::samplesReceived() const {
    std::lock_guard lock(mutex_);
    return received_;
}

void VQHeldAudio::markPhraseEnd(std::uint64_t position) {
    std::lock_guard lock(mutex_);
    marked_ = true;
    mark_ = std::min(position, position_);
}

void VQHeldAudio::clearMark() {
    std::lock_guard lock(mutex_);
    marked_ = false;
}

bool VQHeldAudio::hasMark() const {
    std::lock_guard lock(mutex_);
    return marked_;
}

bool VQHeldAudio::wantsAudio() const {
    std::lock_guard lock(mutex_);
    return marked_ || joiner_;
}

void VQHeldAudio::join(std::shared_ptr<VQAudioDestination> destination) {
    if (!destination) return;
    std::lock_guard lock(mutex_);
    if (joiner_ && began_) joiner_->audioSourceDidFinishSending(this, nullptr);
    joiner_ = std::move(destination);
    auto pieces = std::move(pieces_);
    pieces_.clear();
    heldSamples_ = 0;
    const bool marked = std::exchange(marked_, false);
    if (!began_) return;
    if (joiner_->implementsSetInputSampleRate()) joiner_->audioSourceSetInputSampleRate(this, sampleRate_);
    joiner_->audioSourceWillBeginSending(this);
    if (!marked) return;
    for (const auto& piece : pieces) {
        // The joiner may give up while it is being caught up.
        if (!joiner_) return;
        const std::uint64_t samples = piece.data->size() / 2;
        // Audio the detector did not queue came after the phrase, while it idled.
        if (piece.queued && piece.start + samples <= mark_) continue;
        if (!piece.queued || piece.start >= mark_) {
            joiner_->audioSourceAvailableData(this, piece.data);
            continue;
        }
        // The piece the phrase ended in: its part after the mark.
        const auto skip = static_cast<std::ptrdiff_t>((mark_ - piece.start) * 2);
        auto rest = std::make_shared<const platform::Data>(piece.data->begin() + skip, piece.data->end());
        joiner_->audioSourceAvailableData(this, rest);
    }
}

void VQHeldAudio::leave(const std::shared_ptr<VQAudioDestination>& destination,
                        VQAudioDestination::FinishHandler completionHandler) {
    std::unique_lock lock(mutex_);
    const bool found = destination && destination == joiner_;
    if (found) joiner_.reset();
    if (found && began_) {
        destination->audioSourceDidFinishSending(this, std::move(completionHandler));
    } else if (completionHandler) {
        dispatch_main_queue([completionHandler = std::move(completionHandler), found] { completionHandler(found); });
    }
}

void VQHeldAudio::audioDestinationDidCancel(VQAudioDestination* destination) {
    std::lock_guard lock(mutex_);
    if (joiner_.get() == destination) joiner_.reset();
}
