#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

class VQDAudioDestination;

// A stage that sends audio. Its one upstream signal: a destination that will take no more.
class VQDAudioSource {
public:
    virtual ~VQDAudioSource() = default;
    virtual void audioDestinationDidCancel(VQDAudioDestination* destination) {}
};

// A stage that receives audio. Between PCM stages the bytes are 16-bit signed mono samples in
// native order at the rate last announced; chunk boundaries carry no meaning.
//
// Rules every stage keeps and callers rely on:
// - from one source: the rate (when implemented; before any data), then audioSourceWillBeginSending,
//   then any number of audioSourceAvailableBytes, then exactly one finish or one cancel;
//   audioSourceRunBlockWhenCaughtUp may come at any point;
// - each non-null handler runs exactly once, on the main queue, after the stage has passed the
//   event on and everything below it has called back; a finish handler gets true only when the
//   stage and everything below it succeeded;
// - a stage without a destination calls the handler itself (a finish with true).
// The source pointer may be null; it is only valid during the call.
class VQDAudioDestination {
public:
    using FinishHandler = std::function<void(bool success)>;
    using CancelHandler = std::function<void()>;
    using Block = std::function<void()>;

    virtual ~VQDAudioDestination() = default;

    virtual void audioSourceWillBeginSending(VQDAudioSource* source) = 0;
    virtual void audioSourceAvailableBytes(VQDAudioSource* source, const std::uint8_t* bytes, std::size_t length) = 0;
    virtual void audioSourceDidFinishSending(VQDAudioSource* source, FinishHandler completion) = 0;
    virtual void audioSourceDidCancel(VQDAudioSource* source, CancelHandler completion) = 0;
    virtual void audioSourceRunBlockWhenCaughtUp(VQDAudioSource* source, Block block) = 0;

    // Optional: whether the stage takes the input rate.
    virtual bool implementsSetInputSampleRate() const { return false; }
    virtual void audioSourceSetInputSampleRate(VQDAudioSource* source, unsigned sampleRate) {}
};
