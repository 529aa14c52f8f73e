#pragma once

#include "VQQuillo/VQAudioDestination.h"
#include "VQQuillo/VQLocklessBlockList.h"
#include "VQQuillo/VQMainQueue.h"
#include "platform/foundation/AtomicSharedPtr.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Error.h"
#include "platform/media/AudioIOUnit.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class VQAudioRecordingManager;

// Posted on the main queue with the smoothed spectrum: user info "object" holds 80 doubles
// (native byte order), lowest band first.
inline constexpr const char* VQAudioRecordingManagerFrequencyMagnitudeNotification =
    "VQAudioRecordingManagerFrequencyMagnitudeNotification";
// The user-info key that carries what the platform would pass as a notification's object.
inline constexpr const char* VQNotificationObjectKey = "object";

class VQAudioRecordingManagerDelegate {
public:
    virtual ~VQAudioRecordingManagerDelegate() = default;
    // On the render thread.
    virtual void audioRecordingManagerRenderDidFailWithError(VQAudioRecordingManager* manager, const platform::Error& error) = 0;
    // On the manager's queue.
    virtual void audioRecordingManagerDidDetectLevel(VQAudioRecordingManager* manager, double level, double sum) = 0;
};

// The first stage of the listening chain: 16-bit mono PCM at the hardware rate from the
// capture-and-output unit's render thread, or from the host in raw mode, to its destination.
// A 100 Hz timer on the main loop turns the power spectra of analysed buffers into a level
// (0..1) for the delegate and, when asked, an 80-band spectrum notification. As a destination
// it plays one source at a time through the unit's output, once 21 blocks are queued or the
// source has finished.
//
// start() and stop() wait on the ".audio" queue: never call them on the main thread.
class VQ_EXPORT VQAudioRecordingManager : public VQAudioSource,
                                          public VQAudioDestination,
                                          public std::enable_shared_from_this<VQAudioRecordingManager> {
public:
    static constexpr std::uint32_t kPlaybackBlockSize = 4096;
    static constexpr std::uint32_t kPlaybackPrebufferBlocks = 21;
    static constexpr std::size_t kMaxBins = 2048;
    static constexpr int kBands = 80;

    static std::shared_ptr<VQAudioRecordingManager> create(std::shared_ptr<VQAudioDestination> destination, double sampleRate,
                                                           bool captureFrequencySpectrum, bool rawMode);
    ~VQAudioRecordingManager() override;

    std::optional<platform::Error> start();
    std::optional<platform::Error> stop();
    // Raw mode: PCM at sampleRate from the host; queued.
    void writeRawAudioData(VQAudioData data);
    // Queued.
    void setMusicMode(bool musicMode);

    double audioLevel() const { return audioLevel_.load(); }
    bool audioAnalysisEnabled() const { return audioAnalysisEnabled_.load(); }
    void setAudioAnalysisEnabled(bool enabled) { audioAnalysisEnabled_ = enabled; }
    float magnitudeThreshold() const { return magnitudeThreshold_.load(); }
    void setMagnitudeThreshold(float value) { magnitudeThreshold_ = value; }
    float magnitudeMaximum() const { return magnitudeMaximum_.load(); }
    void setMagnitudeMaximum(float value) { magnitudeMaximum_ = value; }
    float captureFrequencySpectrum() const { return captureFrequencySpectrum_; }
    void setDelegate(std::weak_ptr<VQAudioRecordingManagerDelegate> delegate);
    std::shared_ptr<VQAudioRecordingManagerDelegate> delegate() const;
    std::shared_ptr<VQAudioDestination> audioDestination() const { return audioDestination_.load(); }
    bool rawMode() const { return rawMode_; }
    double sampleRate() const { return sampleRate_; }
    bool isStarted() const { return started_.load(); }
    bool isPlaying() const { return playbackBlockList_.load() != nullptr; }
    const std::shared_ptr<platform::DispatchQueue>& queue() const { return queue_; }

    static bool iPhone6sOrGreater();
    // The rule behind it, on a machine name as uname gives it.
    static bool machineIsIPhone6sOrGreater(const std::string& machine);
    static std::optional<platform::Error> errorWithOSStatus(std::int32_t status, const std::string& context);
    // The render-line budget is the process's; a test that counts the lines starts it afresh.
    static void resetRenderLogLinesForTesting();
    // Averages c values into count bands of width c/count; band 0 is always 0.
    static std::vector<double> smoothMagnitudeData(const std::vector<double>& values, int count);

    // The render thread's work for one buffer.
    std::int32_t render(unsigned& flags, double sampleTime, std::uint32_t busNumber, std::uint32_t frameCount,
                        platform::AudioRenderBufferList* buffers);
    // On the queue: one frame's power spectrum into the running total.
    void fftData(const std::int16_t* samples, std::size_t byteLength, std::size_t frameCount);
    // On the queue: what the 100 Hz timer does.
    void magnitudeTimerDidFire();

    // Playback input.
    void audioSourceWillBeginSending(VQAudioSource* source) override;
    void audioSourceAvailableData(VQAudioSource* source, VQAudioData data) override;
    void audioSourceDidFinishSending(VQAudioSource* source, FinishHandler completionHandler) override;
    void audioSourceDidCancel(VQAudioSource* source, CancelHandler completionHandler) override;
    void audioSourceRunBlockWhenCaughtUp(VQAudioSource* source, Block block) override;
    bool implementsSetInputSampleRate() const override { return true; }
    void audioSourceSetInputSampleRate(VQAudioSource* source, std::uint32_t sampleRate) override {}

    VQAudioRecordingManager(double sampleRate, bool captureFrequencySpectrum, bool rawMode);

private:
    std::optional<platform::Error> internalStop();
    void applyMusicMode(bool musicMode);
    std::int32_t renderWithUnit(platform::AudioIOUnit* unit, unsigned& flags, double sampleTime, std::uint32_t busNumber,
                                std::uint32_t frameCount, platform::AudioRenderBufferList* buffers);
    void writeOutputAudio(unsigned& flags, std::uint32_t frameCount, platform::AudioRenderBufferList* buffers);
    void scheduleTimer();
    void cancelTimer();
    bool allocateFFT(std::size_t frameCount);
    void freeFFT();
    static std::weak_ptr<VQAudioSource> retainable(VQAudioSource* source);

    std::shared_ptr<platform::DispatchQueue> queue_;
    const double sampleRate_;
    const float captureFrequencySpectrum_;
    const bool rawMode_;
    platform::AtomicSharedPtr<VQAudioDestination> audioDestination_;
    mutable std::mutex delegateMutex_;
    std::weak_ptr<VQAudioRecordingManagerDelegate> delegate_;

    std::atomic<bool> audioAnalysisEnabled_{false};
    std::atomic<float> magnitudeThreshold_{0};
    std::atomic<float> magnitudeMaximum_{1};
    std::atomic<double> audioLevel_{0};
    std::atomic<bool> started_{false};

    // Only on the queue.
    bool initialized_ = false;
    std::shared_ptr<platform::AudioIOUnit> audioUnit_;
    struct FFTState; // Eigen's FFT and the analysis buffers, made by the first analysed frame
    std::unique_ptr<FFTState> fft_;
    std::vector<double> magnitudeTotal_;
    std::uint64_t magnitudePeriodCount_ = 0;
    // Set on the queue when a frame was analysed, taken by the timer's tick.
    std::atomic<bool> magnitudeWaiting_{false};
    std::weak_ptr<VQAudioSource> currentPlaybackSource_;

    // Read by the render thread; a non-null list is what is playing. The queue appends to it,
    // the render thread reads it and clears it once drained, both through atomic swaps.
    platform::AtomicSharedPtr<VQLocklessBlockList> playbackBlockList_;

    std::mutex timerMutex_;
    std::shared_ptr<platform::Timer> magnitudeTimer_;
    std::uint64_t timerGeneration_ = 0;
};
