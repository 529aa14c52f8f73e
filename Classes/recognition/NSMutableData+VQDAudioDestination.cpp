/*
 * Collects bytes in memory behind a mutex, so that one thread may append while another reads.
 */
#include "Classes/recognition/NSMutableData+VQDAudioDestination.h"

#include "Classes/recognition/VQDAudioStage.h"

platform::Data NSMutableDataAudioDestination::data() const {
    // The caller gets its own copy, made under the lock; later appends don't change it.
    std::lock_guard lock(mutex_);
    return data_;
}

std::size_t NSMutableDataAudioDestination::length() const {
    std::lock_guard lock(mutex_);
    return data_.size();
}

void NSMutableDataAudioDestination::audioSourceAvailableBytes(VQDAudioSource* source, const std::uint8_t* bytes,
                                                              std::size_t length) {
    std::lock_guard lock(mutex_);
    data_.insert(data_.end(), bytes, bytes + length);
}

void NSMutableDataAudioDestination::audioSourceDidFinishSending(VQDAudioSource* source, FinishHandler completion) {
    if (completion) {
        VQDRunOnMainQueue([completion = std::move(completion)] { completion(true); });
    }
}

// Bytes collected so far stay readable; a cancel doesn't clear them.
void NSMutableDataAudioDestination::audioSourceDidCancel(VQDAudioSource* source, CancelHandler completion) {
    if (completion) {
        VQDRunOnMainQueue(std::move(completion));
    }
}

// Appending finishes within the call, so there is no backlog to wait for and the block is queued
// at once.
void NSMutableDataAudioDestination::audioSourceRunBlockWhenCaughtUp(VQDAudioSource* source, Block block) {
    if (block) {
        VQDRunOnMainQueue(std::move(block));
    }
}
