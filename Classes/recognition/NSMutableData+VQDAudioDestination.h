#pragma once

#include "Classes/recognition/VQDAudioDestination.h"
#include "platform/foundation/Value.h"

#include <mutex>

// A byte buffer as the last stage of a chain: appends every block it is given; its finish and
// cancel run their completion asynchronously on the main queue.
class NSMutableDataAudioDestination : public VQDAudioDestination {
public:
    platform::Data data() const;
    std::size_t length() const;

    void audioSourceWillBeginSending(VQDAudioSource* source) override {}
    void audioSourceAvailableBytes(VQDAudioSource* source, const std::uint8_t* bytes, std::size_t length) override;
    void audioSourceDidFinishSending(VQDAudioSource* source, FinishHandler completion) override;
    void audioSourceDidCancel(VQDAudioSource* source, CancelHandler completion) override;
    void audioSourceRunBlockWhenCaughtUp(VQDAudioSource* source, Block block) override;

private:
    mutable std::mutex mutex_;
    platform::Data data_;
};
