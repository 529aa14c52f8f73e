#pragma once

#include "Classes/recognition/VQDAudioDestination.h"
#include "platform/media/AudioCaptureUnit.h"
#include "platform/media/AudioPlaybackSink.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>

// The application's audio input/output unit: captures from the capture unit (the "microphone")
// and, as the last stage of a playback chain, plays what it is sent on the playback sink.
class VQDAudioIO : public VQDAudioDestination, public std::enable_shared_from_this<VQDAudioIO> {
public:
    // Posted (object: the unit) whenever playback stops, by itself or cancelled.
    static constexpr const char* kVQDAudioIOPlaybackDidStopNotification = "kVQDAudioIOPlaybackDidStopNotification";

    VQDAudioIO();

    // The hardware rate: the capture unit's, else the audio session's.
    unsigned hwSampleRate() const;
    bool isPlaying() const { return playing_.load(); }
    // Stops playback at once; the pending finish completion is dropped and never runs.
    void cancelPlayback();

    // The microphone: an audio file read in real time or as fast as the chain takes it.
    platform::Status setInputFile(const std::filesystem::path& path, platform::AudioCaptureUnit::Pacing pacing);
    void setCaptureUnit(std::shared_ptr<platform::AudioCaptureUnit> unit);
    std::shared_ptr<platform::AudioCaptureUnit> captureUnit() const;
    // endHandler runs on the capture thread when the input ends by itself (a file's end, a
    // device gone), never after stopCapture(). An input that ended stays ended until another
    // is set: a file is heard once, never again from its beginning behind a recording's back.
    platform::Status startCapture(platform::AudioCaptureUnit::Callback callback, std::function<void()> endHandler = {});
    // Also as soon as the unit started here stops by itself, before its end handler has run.
    bool inputHasEnded() const;
    void stopCapture();
    bool isCapturing() const;

    // Where played audio goes: the null sink unless set.
    void setPlaybackSink(std::shared_ptr<platform::AudioPlaybackSink> sink);
    std::shared_ptr<platform::AudioPlaybackSink> playbackSink() const;

    bool implementsSetInputSampleRate() const override { return true; }
    void audioSourceSetInputSampleRate(VQDAudioSource* source, unsigned sampleRate) override;
    void audioSourceWillBeginSending(VQDAudioSource* source) override;
    void audioSourceAvailableBytes(VQDAudioSource* source, const std::uint8_t* bytes, std::size_t length) override;
    void audioSourceDidFinishSending(VQDAudioSource* source, FinishHandler completion) override;
    void audioSourceDidCancel(VQDAudioSource* source, CancelHandler completion) override;
    void audioSourceRunBlockWhenCaughtUp(VQDAudioSource* source, Block block) override;

private:
    void stopPlaying();

    mutable std::mutex mutex_;
    std::shared_ptr<platform::AudioCaptureUnit> captureUnit_;
    std::shared_ptr<platform::AudioPlaybackSink> sink_;
    unsigned playbackRate_ = 0;
    std::uint64_t generation_ = 0; // one per playback; a cancelled playback's completion is stale
    std::atomic<bool> playing_{false};
    std::atomic<bool> inputEnded_{false};
    bool started_ = false; // the unit in place was started here and not stopped since
    std::uint8_t pendingByte_ = 0;
    bool hasPendingByte_ = false;
};
