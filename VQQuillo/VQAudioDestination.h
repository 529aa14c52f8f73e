#pragma once

#include "platform/foundation/Value.h"

#include <cstdint>
#include <functional>
#include <memory>

class VQAudioDestination;

// Audio between stages. A data object is never changed after it is sent, so every destination
// of a fan-out gets the same object and a stage that needs the bytes later may keep it.
using VQAudioData = std::shared_ptr<const platform::Data>;

// A stage that sends audio; its one upstream signal is a destination that takes no more.
class VQAudioSource {
public:
    virtual ~VQAudioSource() = default;

    virtual bool implementsAudioDestinationDidCancel() const { return false; }
    virtual void audioDestinationDidCancel(VQAudioDestination* destination) {}
};

// A stage that receives audio. Between PCM stages the bytes are 16-bit signed mono samples,
// little-endian, at the rate last announced; chunk boundaries carry no meaning.
//
// From one source: the rate (when implemented; before any data), then the start, then any
// number of data calls, then one finish or one cancel; a caught-up request may come at any
// point. Each non-null handler runs exactly once, on the main queue, after the stage has passed
// the event on and the stage below has called back; a finish handler gets true only when the
// stage and everything below succeeded. A failed stage still finishes its destination, with no
// handler, so that it can close. A stage without a destination answers the handler itself.
// The source pointer is valid only during the call.
class VQAudioDestination {
public:
    using FinishHandler = std::function<void(bool success)>;
    using CancelHandler = std::function<void()>;
    using Block = std::function<void()>;

    virtual ~VQAudioDestination() = default;

    virtual void audioSourceWillBeginSending(VQAudioSource* source) = 0;
    virtual void audioSourceAvailableData(VQAudioSource* source, VQAudioData data) = 0;
    virtual void audioSourceDidFinishSending(VQAudioSource* source, FinishHandler completionHandler) = 0;
    virtual void audioSourceDidCancel(VQAudioSource* source, CancelHandler completionHandler) = 0;
    virtual void audioSourceRunBlockWhenCaughtUp(VQAudioSource* source, Block block) = 0;

    virtual bool implementsSetInputSampleRate() const { return false; }
    virtual void audioSourceSetInputSampleRate(VQAudioSource* source, std::uint32_t sampleRate) {}
};

// The reverse-domain prefix of the SDK's queue labels.
inline constexpr const char* kVQQueueLabelPrefix = "com.quillonet.sdk";
