/*
 * Captures microphone audio, passes it to one destination, measures its level and plays back a
 * stream sent to it. Each render call pulls captured samples, sends a copy on from the calling
 * thread, queues the same copy for analysis and then fills the buffer with playback audio.
 * Starting, stopping, analysis and playback stream changes run in order on queue_; the render path
 * shares the destination and the playback list with them through atomic pointers. fftData() sums
 * power spectra, and a timer on the main run loop queues magnitudeTimerDidFire() to average,
 * report and clear them. In raw mode no unit is made and writeRawAudioData() supplies the samples.
 */
#include "VQQuillo/VQAudioRecordingManager.h"

#include "QuilloSDK/Quillo.h"
#include "VQQuillo/VQAudioMultiplexerQ.h"
#include "VQQuillo/VQAudioStage.h"
#include "VQQuillo/VQLog.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"

#include <unsupported/Eigen/FFT>

#include <sys/utsname.h>

#include <algorithm>
#include <cassert>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr double kTimerInterval = 0.01;
constexpr int kMaxRenderLogLines = 20;
// Counts trace lines for the whole process, so all managers share the limit of 20.
std::atomic<int> renderLogLines{0};

// The pattern must take one floating-point value and then three ints, in that order. Lines longer
// than 159 characters are cut.
std::string format(const char* pattern, double a, int b, int c, int d) {
    char line[160];
    std::snprintf(line, sizeof line, pattern, a, b, c, d);
    return line;
}

} // namespace

// Transform plan and work buffers for one frame count. They are kept between buffers and sized
// again only when the frame count changes; used only on queue_.
struct VQAudioRecordingManager::FFTState {
    std::size_t frameCount = 0;
    std::size_t log2n = 0;
    std::size_t length = 0; // 2 to the power log2n
    Eigen::FFT<float> fft;
    std::vector<std::int16_t> paddingBuffer;
    std::vector<float> floatBuffer;
    std::vector<std::complex<float>> transform;

    void size(std::size_t n) {
        frameCount = n;
        // The exponent is rounded to the nearest, not up. 480 samples give log2 8.91, so 9 and a
        // length of 512; 700 give 9.45, also 9 and 512, so 188 samples are left out.
        log2n = static_cast<std::size_t>(std::lround(std::log2(static_cast<double>(n))));
        length = std::size_t(1) << log2n;
        paddingBuffer.assign(n, 0);
        floatBuffer.assign(length, 0.0f);
        transform.assign(length, {});
    }
};

std::shared_ptr<VQAudioRecordingManager> VQAudioRecordingManager::create(std::shared_ptr<VQAudioDestination> destination,
                                                                         double sampleRate, bool captureFrequencySpectrum,
                                                                         bool rawMode) {
    auto manager = std::make_shared<VQAudioRecordingManager>(sampleRate, captureFrequencySpectrum, rawMode);
    // Queued after construction because the block needs a shared pointer to the manager, which a
    // constructor cannot hand out. A start() made after create() runs behind this block on the
    // same queue and so finds the destination, its rate and the level limits already set.
    manager->queue_->async([manager, destination = std::move(destination)] {
        manager->applyMusicMode(false);
        manager->audioDestination_.store(destination);
        if (destination && destination->implementsSetInputSampleRate()) {
            destination->audioSourceSetInputSampleRate(manager.get(), static_cast<std::uint32_t>(manager->sampleRate_));
        }
    });
    return manager;
}

VQAudioRecordingManager::VQAudioRecordingManager(double sampleRate, bool captureFrequencySpectrum, bool rawMode)
    : queue_(platform::DispatchQueue::create(std::string(kVQQueueLabelPrefix) + ".audio")), sampleRate_(sampleRate),
      captureFrequencySpectrum_(captureFrequencySpectrum ? 1.0f : 0.0f), rawMode_(rawMode) {}

// Work queued on the manager's state holds a shared pointer, so none is pending here. The last
// reference may be dropped by a block on queue_ itself, which is why the unit is stopped directly
// without going through that queue.
VQAudioRecordingManager::~VQAudioRecordingManager() {
    cancelTimer();
    if (audioUnit_) {
        (void)audioUnit_->stop();
        (void)audioUnit_->uninitialize();
    }
}

void VQAudioRecordingManager::setDelegate(std::weak_ptr<VQAudioRecordingManagerDelegate> delegate) {
    std::lock_guard lock(delegateMutex_);
    delegate_ = std::move(delegate);
}

// Gives a strong pointer, or null once the delegate is gone. The mutex is released before the
// caller uses it, so the delegate may call setDelegate() from inside a callback without locking
// up.
std::shared_ptr<VQAudioRecordingManagerDelegate> VQAudioRecordingManager::delegate() const {
    std::lock_guard lock(delegateMutex_);
    return delegate_.lock();
}

std::optional<platform::Error> VQAudioRecordingManager::errorWithOSStatus(std::int32_t status, const std::string& context) {
    if (status == 0) {
        return std::nullopt;
    }
    // These two statuses are left out of the log but still come back as errors. A render without a
    // unit produces one of them on every call.
    if (status != platform::AudioIOUnit::kStatusNoConnection &&
        status != platform::AudioIOUnit::kStatusCannotDoInCurrentContext) {
        VQLog(0, "OSStatus error: %d [%s]", static_cast<int>(status), context.c_str());
    }
    return platform::Error(platform::AudioIOUnit::kOSStatusErrorDomain, status);
}

bool VQAudioRecordingManager::machineIsIPhone6sOrGreater(const std::string& machine) {
    std::string lower = machine;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower.rfind("iphone", 0) != 0) {
        return false;
    }
    // Takes the digits between "iphone" and the comma. "iPhone8,1" gives 8 and passes, "iPhone7,2"
    // gives 7 and does not. A name with no digits there leaves end at the start of the text and is
    // refused.
    std::string major = lower.substr(6, lower.find(',') == std::string::npos ? std::string::npos : lower.find(',') - 6);
    char* end = nullptr;
    long value = std::strtol(major.c_str(), &end, 10);
    return end != major.c_str() && value > 7;
}

bool VQAudioRecordingManager::iPhone6sOrGreater() {
    // Worked out once per process; if uname() fails, the answer stays false.
    static const bool answer = [] {
        utsname name{};
        return uname(&name) == 0 && machineIsIPhone6sOrGreater(name.machine);
    }();
    return answer;
}

void VQAudioRecordingManager::setMusicMode(bool musicMode) {
    queue_->async([self = shared_from_this(), musicMode] { self->applyMusicMode(musicMode); });
}

void VQAudioRecordingManager::applyMusicMode(bool musicMode) {
    if (musicMode) {
        // Only the threshold changes, so even the quietest peak gives a level. The maximum keeps
        // its value from the earlier non-music call, which create() makes first so that the later
        // division has a proper limit.
        magnitudeThreshold_ = 0.0f;
    } else if (iPhone6sOrGreater() && sampleRate_ < 16000) {
        // A rate of exactly 16000 does not come here but takes the 30 to 350 range below.
        magnitudeThreshold_ = 1.0f;
        magnitudeMaximum_ = 140.0f;
    } else if (iPhone6sOrGreater()) {
        magnitudeThreshold_ = 30.0f;
        magnitudeMaximum_ = 350.0f;
    } else {
        magnitudeThreshold_ = 10.0f;
        magnitudeMaximum_ = 100.0f;
    }
}

// Starting again while running is a restart, since the old unit and timer are torn down first. The
// caller waits until the unit runs or has failed; on failure no timer is scheduled.
std::optional<platform::Error> VQAudioRecordingManager::start() {
    VQAssert(!platform::RunLoop::isMainThread(), "Called VQAudioRecordingManager -start from main thread.");
    assert(!platform::RunLoop::isMainThread() && "start() blocks its caller: never on the main thread");
    std::optional<platform::Error> error;
    queue_->sync([&] {
        (void)internalStop();
        auto destination = audioDestination_.load();
        if (rawMode_) {
            if (destination) {
                destination->audioSourceWillBeginSending(this);
            }
            initialized_ = true;
            started_ = true;
        } else {
            auto unit = platform::AudioIOUnit::newInstance();
            if (!unit) {
                error = platform::Error(platform::AudioIOUnit::kOSStatusErrorDomain, platform::AudioIOUnit::kStatusNoUnit);
                return;
            }
            audioUnit_ = *unit;
            audioUnit_->setSampleRate(sampleRate_);
            // The manager owns the unit and the unit owns the callback, so a strong pointer to
            // either one in the callback would form a cycle and neither would be freed. Once the
            // manager is gone the callback just reports success.
            std::weak_ptr<VQAudioRecordingManager> weak = weak_from_this();
            platform::AudioIOUnit* rawUnit = audioUnit_.get();
            audioUnit_->setRenderCallback([weak, rawUnit](unsigned& flags, double sampleTime, std::uint32_t bus,
                                                          std::uint32_t frames, platform::AudioRenderBufferList* list) {
                auto self = weak.lock();
                return self ? self->renderWithUnit(rawUnit, flags, sampleTime, bus, frames, list) : 0;
            });
            std::int32_t status = audioUnit_->initialize();
            if (status == 0) {
                initialized_ = true;
                // The destination hears the begin before the unit starts, because captured buffers
                // may arrive on another thread as soon as start() is called.
                if (destination) {
                    destination->audioSourceWillBeginSending(this);
                }
                status = audioUnit_->start();
                started_ = status == 0;
            }
            // The two flags tell internalStop() how far the start got. If initialize() succeeded
            // and start() failed, it skips stop() and only uninitializes; if initialize() failed,
            // it just releases the unit.
            if (status != 0) {
                error = platform::Error(platform::AudioIOUnit::kOSStatusErrorDomain, status);
                (void)internalStop();
                return;
            }
        }
        scheduleTimer();
    });
    return error;
}

// The destination is sent a finish even when stopping the unit failed or nothing was running; the
// returned error concerns the unit alone.
std::optional<platform::Error> VQAudioRecordingManager::stop() {
    VQAssert(!platform::RunLoop::isMainThread(), "Called VQAudioRecordingManager -stop from main thread.");
    assert(!platform::RunLoop::isMainThread() && "stop() blocks its caller: never on the main thread");
    std::optional<platform::Error> error;
    queue_->sync([&] {
        // The unit stops first, so that no captured buffer follows the finish.
        error = internalStop();
        if (auto destination = audioDestination_.load()) {
            destination->audioSourceDidFinishSending(this, nullptr);
        }
    });
    return error;
}

// Runs on queue_, from start() and stop(). A second call finds no unit and returns no error.
std::optional<platform::Error> VQAudioRecordingManager::internalStop() {
    cancelTimer();
    std::optional<platform::Error> error;
    if (audioUnit_) {
        if (started_) {
            error = errorWithOSStatus(audioUnit_->stop(), "AudioOutputUnitStop");
        }
        if (initialized_) {
            auto failed = errorWithOSStatus(audioUnit_->uninitialize(), "AudioUnitUninitialize");
            // A failed stop does not prevent the uninitialize. The first error is the one
            // returned, though both go through errorWithOSStatus().
            error = error ? error : failed;
        }
        audioUnit_.reset();
    }
    started_ = false;
    initialized_ = false;
    // An analysis block still waiting on the queue may run after this; fftData() then makes a new
    // plan.
    freeFFT();
    return error;
}

// The timer has to be made on the main thread, so a stop can come before it exists. If a start
// takes generation 5 and a stop raises it to 6 before the main queue gets here, the block sees
// that 5 is out of date and makes no timer.
void VQAudioRecordingManager::scheduleTimer() {
    std::uint64_t generation;
    {
        std::lock_guard lock(timerMutex_);
        generation = ++timerGeneration_;
    }
    std::weak_ptr<VQAudioRecordingManager> weak = weak_from_this();
    dispatch_main_queue([weak, generation] {
        auto self = weak.lock();
        if (!self) {
            return;
        }
        // Declared after self, so the mutex is unlocked before self is let go, which may destroy
        // the manager and the mutex with it.
        std::lock_guard lock(self->timerMutex_);
        if (generation != self->timerGeneration_) {
            return; // stopped before the timer was made
        }
        if (self->magnitudeTimer_) {
            self->magnitudeTimer_->cancel();
        }
        // The timer callback holds a weak pointer, so a running timer does not keep the manager
        // alive.
        self->magnitudeTimer_ = platform::RunLoop::main().schedule(
            kTimerInterval,
            [weak] {
                auto manager = weak.lock();
                // A tick with nothing analysed since the last one has nothing to report: the
                // queue is not woken for it (the microphone idles for most of a session).
                if (manager && manager->magnitudeWaiting_.exchange(false)) {
                    // The flag was cleared before this is queued, so a buffer analysed later sets
                    // it again and is picked up by a following tick.
                    manager->queue_->async([manager] { manager->magnitudeTimerDidFire(); });
                }
            },
            kTimerInterval, self.get());
    });
}

void VQAudioRecordingManager::cancelTimer() {
    std::lock_guard lock(timerMutex_);
    // Raised even when there is no timer, which cancels one whose creation is still waiting on the
    // main queue.
    ++timerGeneration_;
    if (magnitudeTimer_) {
        magnitudeTimer_->cancel();
        magnitudeTimer_.reset();
    }
}

void VQAudioRecordingManager::resetRenderLogLinesForTesting() { renderLogLines = 0; }

// Render without a unit: capture fails with kStatusCannotDoInCurrentContext and the delegate is
// told, but playback audio is still written to the buffers. Null buffers give kStatusNoUnit
// instead.
std::int32_t VQAudioRecordingManager::render(unsigned& flags, double sampleTime, std::uint32_t busNumber,
                                             std::uint32_t frameCount, platform::AudioRenderBufferList* buffers) {
    return renderWithUnit(nullptr, flags, sampleTime, busNumber, frameCount, buffers);
}

std::int32_t VQAudioRecordingManager::renderWithUnit(platform::AudioIOUnit* unit, unsigned& flags, double sampleTime,
                                                     std::uint32_t busNumber, std::uint32_t frameCount,
                                                     platform::AudioRenderBufferList* buffers) {
    std::int32_t status = platform::AudioIOUnit::kStatusNoUnit;
    if (buffers) {
        // Samples are always pulled from bus 1; the bus number passed in is only logged.
        status = unit ? unit->render(flags, sampleTime, 1, frameCount, buffers)
                      : platform::AudioIOUnit::kStatusCannotDoInCurrentContext;
        // The load keeps the counter from growing once the limit is reached, and the fetch_add
        // settles races. If two threads both read 19, one gets 19 and logs, the other gets 20 and
        // does not.
        if ((Quillo::loggingOptions() & QuilloLoggingOptionDataTrace) && renderLogLines.load() < kMaxRenderLogLines &&
            renderLogLines.fetch_add(1) < kMaxRenderLogLines) {
            Quillo::cacheLogContent(format("QLSDK: Sample time: %f, bus number %d, frame count %d, number of buffer %d",
                                           sampleTime, static_cast<int>(busNumber), static_cast<int>(frameCount),
                                           static_cast<int>(buffers->numberBuffers)));
        }
        const platform::AudioRenderBuffer& first = buffers->buffers[0];
        if (status == 0 && buffers->numberBuffers > 0 && first.data && first.byteSize > 0) {
            const auto* bytes = static_cast<const std::uint8_t*>(first.data);
            // The copy must be made before writeOutputAudio(), which puts playback audio into this
            // same buffer. Destination and analysis share the one copy, and it outlives the render
            // call.
            auto data = std::make_shared<const platform::Data>(bytes, bytes + first.byteSize);
            if (auto destination = audioDestination_.load()) {
                destination->audioSourceAvailableData(this, data);
            }
            // The transform is left to the queue so that the render thread does not wait for it.
            // Samples are 16 bits wide, so the sample count is half the byte count.
            queue_->async([self = shared_from_this(), data] {
                if (self->captureFrequencySpectrum_ != 0.0f) {
                    self->audioAnalysisEnabled_ = true;
                }
                if (self->audioAnalysisEnabled_) {
                    self->fftData(reinterpret_cast<const std::int16_t*>(data->data()), data->size(), data->size() / 2);
                }
            });
        }
        // Reached after a failed capture too, so playback does not depend on the microphone.
        writeOutputAudio(flags, frameCount, buffers);
    }
    if (status != 0) {
        auto error = errorWithOSStatus(status, "AudioUnitRender");
        if (auto delegate = this->delegate()) {
            // The status is not zero here, so errorWithOSStatus() has returned an error and it can
            // be dereferenced. The delegate is called on the render thread.
            delegate->audioRecordingManagerRenderDidFailWithError(this, *error);
        }
    }
    return status;
}

// Fills the first buffer from the playback list, or flags silence when there is no list, no
// buffer, too little audio queued, or nothing left to play.
void VQAudioRecordingManager::writeOutputAudio(unsigned& flags, std::uint32_t frameCount,
                                               platform::AudioRenderBufferList* buffers) {
    std::shared_ptr<VQLocklessBlockList> list = playbackBlockList_.load();
    if (!list || buffers->numberBuffers == 0 || !buffers->buffers[0].data) {
        flags |= platform::kAudioRenderOutputIsSilence;
        return;
    }
    bool done = list->doneAppending();
    // Checked on every call, not just at the beginning. A stream that falls below the prebuffer
    // count while still open goes silent until enough blocks have come in; once it is marked done,
    // the rest plays out however short it is.
    if (!done && list->numBlocks() < kPlaybackPrebufferBlocks) {
        flags |= platform::kAudioRenderOutputIsSilence;
        return;
    }
    if (done && list->length() == 0) {
        flags |= platform::kAudioRenderOutputIsSilence;
        // Only this list stops playing; a newer stream keeps its own.
        playbackBlockList_.compare_exchange_strong(list, nullptr);
        return;
    }
    platform::AudioRenderBuffer& out = buffers->buffers[0];
    // Two bytes per frame, limited by the room in the buffer. For 512 frames 1024 bytes are
    // wanted; if the list gives 600, the other 424 are set to zero below so that no captured
    // samples are played.
    std::uint32_t wanted = std::min<std::uint32_t>(frameCount * 2, out.byteSize);
    std::uint32_t got = list->getAndRemoveHeadBytes(out.data, wanted);
    if (got < out.byteSize) {
        std::memset(static_cast<std::uint8_t*>(out.data) + got, 0, out.byteSize - got);
    }
}

void VQAudioRecordingManager::writeRawAudioData(VQAudioData data) {
    if (!data) {
        return;
    }
    // Delivered on the queue, unlike captured buffers, so raw audio keeps its order relative to
    // the begin sent by start() and the finish sent by stop().
    queue_->async([self = shared_from_this(), data = std::move(data)] {
        if (auto destination = self->audioDestination_.load()) {
            destination->audioSourceAvailableData(self.get(), data);
        }
        if (self->audioAnalysisEnabled_) {
            self->fftData(reinterpret_cast<const std::int16_t*>(data->data()), data->size(), data->size() / 2);
        }
    });
}

bool VQAudioRecordingManager::allocateFFT(std::size_t frameCount) {
    freeFFT();
    fft_ = std::make_unique<FFTState>();
    fft_->size(frameCount);
    return true;
}

void VQAudioRecordingManager::freeFFT() { fft_.reset(); }

// Adds the power spectrum of one buffer to the running sums. Runs on queue_, which guards the plan
// and the sums without a lock.
void VQAudioRecordingManager::fftData(const std::int16_t* samples, std::size_t byteLength, std::size_t n) {
    if (n < 2) {
        return; // no transform of one sample
    }
    if (!fft_) {
        allocateFFT(n);
    } else if (n != fft_->frameCount) {
        // Sizing comes before the padding step, which relies on paddingBuffer holding n samples.
        fft_->size(n);
    }
    FFTState& state = *fft_;
    // With fewer bytes than n samples need, the missing end is read as zeros from paddingBuffer
    // and not from beyond the input.
    if (byteLength < 2 * n) {
        std::fill(state.paddingBuffer.begin(), state.paddingBuffer.end(), 0);
        std::memcpy(state.paddingBuffer.data(), samples, byteLength);
        samples = state.paddingBuffer.data();
    }
    // The transform takes 2^log2n samples: longer frames are cut, shorter ones padded with zeros.
    std::size_t used = std::min(n, state.length);
    for (std::size_t i = 0; i < state.length; ++i) {
        // Brings 16-bit samples into the range from -1 to just under 1: 16384 becomes 0.5.
        state.floatBuffer[i] = i < used ? static_cast<float>(samples[i]) / 32768.0f : 0.0f;
    }
    state.fft.fwd(state.transform, state.floatBuffer);
    // Scaled and packed as the platform's real transform leaves it: twice the transform, with
    // the DC and Nyquist terms sharing bin 0.
    std::size_t bins = std::min({n / 2, state.length / 2, kMaxBins});
    // The bin count follows the real samples, not the padded length: 480 samples give at most 240
    // bins, although half of the 512-point transform is 256. kMaxBins can lower it further.
    std::vector<double> power(bins);
    for (std::size_t k = 0; k < bins; ++k) {
        double re, im;
        if (k == 0) {
            re = 2.0 * state.transform[0].real();
            im = 2.0 * state.transform[state.length / 2].real();
        } else {
            re = 2.0 * state.transform[k].real();
            im = 2.0 * state.transform[k].imag();
        }
        double p = re * re + im * im;
        // A value that is not finite counts as zero, since one such bin would spoil the sum for
        // the whole period.
        power[k] = std::isfinite(p) ? p : 0.0;
    }
    // The first buffer of a period sets the number of bins. A later one with more bins has the
    // extra ones dropped, so the addition never runs past either vector.
    if (magnitudeTotal_.empty()) {
        magnitudeTotal_ = std::move(power);
        magnitudePeriodCount_ = 1;
    } else {
        std::size_t common = std::min(magnitudeTotal_.size(), power.size());
        for (std::size_t k = 0; k < common; ++k) {
            magnitudeTotal_[k] += power[k];
        }
        ++magnitudePeriodCount_;
    }
    magnitudeWaiting_ = true;
}

// Groups the values into equal bands, each the sum over its stretch divided by the band width.
// Band 0, where the DC term falls, stays zero; no values at all give bands that are all zero.
std::vector<double> VQAudioRecordingManager::smoothMagnitudeData(const std::vector<double>& values, int count) {
    std::vector<double> bands(static_cast<std::size_t>(count), 0.0);
    const double c = static_cast<double>(values.size());
    const double width = c / count;
    if (width <= 0) {
        return bands;
    }
    for (int i = 1; i < count; ++i) {
        double start = c * i / count;
        double end = start + width;
        double sum = 0;
        // The end is included. For 8 values in 4 bands the width is 2: band 1 adds values 2, 3 and
        // 4 and halves the sum. Band 3 runs from 6 to 8, and the index check skips 8, which is
        // past the end.
        for (double g = start; g <= end; g += 1.0) {
            auto index = static_cast<std::size_t>(std::floor(g));
            if (index < values.size()) {
                sum += values[index];
            }
        }
        bands[static_cast<std::size_t>(i)] = sum / width;
    }
    return bands;
}

// Turns the sums gathered since the last report into one level and starts a new period. Runs on
// queue_, so no buffer is added while it works.
void VQAudioRecordingManager::magnitudeTimerDidFire() {
    if (magnitudeTotal_.empty() || magnitudePeriodCount_ == 0) {
        magnitudeTotal_.clear();
        magnitudePeriodCount_ = 0;
        return;
    }
    double sum = 0;
    for (double& value : magnitudeTotal_) {
        value /= static_cast<double>(magnitudePeriodCount_);
        // Adds up the averaged bins, bin 0 included, for the delegate, whereas the level comes
        // from the highest band.
        sum += value;
    }
    std::vector<double> bands = smoothMagnitudeData(magnitudeTotal_, kBands);
    if (captureFrequencySpectrum_ != 0.0f) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(bands.data());
        // The bands go out as the raw bytes of an array of doubles. They are copied because the
        // notification is posted later on the main queue, when the local vector is gone.
        platform::Data copy(bytes, bytes + bands.size() * sizeof(double));
        dispatch_main_queue([copy = std::move(copy)] {
            platform::Dictionary info;
            info[VQNotificationObjectKey] = platform::Value(copy);
            platform::NotificationCenter::defaultCenter().post(VQAudioRecordingManagerFrequencyMagnitudeNotification, nullptr,
                                                               std::move(info));
        });
    }
    double peak = 0;
    for (double value : bands) {
        peak = std::max(peak, value);
    }
    // With limits of 30 and 350, a peak of 20 gives 0, a peak of 30 gives about 0.09, 175 gives
    // 0.5, and 350 or more gives 1.
    double level = magnitudeThreshold_.load() > peak ? 0.0 : std::min(peak / magnitudeMaximum_.load(), 1.0);
    audioLevel_ = level;
    if (auto delegate = this->delegate()) {
        delegate->audioRecordingManagerDidDetectLevel(this, level, sum);
    }
    magnitudeTotal_.clear();
    magnitudePeriodCount_ = 0;
}

// The source comes as a plain pointer that may not outlive the call, so it is turned into a weak
// one for later use. That works for stages and fan-outs; another kind of source gives an empty
// pointer and is never told of a cancel.
std::weak_ptr<VQAudioSource> VQAudioRecordingManager::retainable(VQAudioSource* source) {
    if (auto* stage = dynamic_cast<VQAudioStage*>(source)) {
        return std::static_pointer_cast<VQAudioSource>(stage->shared_from_this());
    }
    if (auto* fanOut = dynamic_cast<VQAudioMultiplexerQ*>(source)) {
        return std::static_pointer_cast<VQAudioSource>(fanOut->shared_from_this());
    }
    return {};
}

void VQAudioRecordingManager::audioSourceWillBeginSending(VQAudioSource* source) {
    // Taken on the caller's thread, while the source is still known to exist; the queued block
    // must not use the plain pointer.
    std::weak_ptr<VQAudioSource> weakSource = retainable(source);
    queue_->async([self = shared_from_this(), weakSource] {
        // One stream plays at a time: a source still playing is told that it was cancelled before
        // the new one takes its place.
        if (auto old = self->currentPlaybackSource_.lock(); old && old->implementsAudioDestinationDidCancel()) {
            old->audioDestinationDidCancel(self.get());
        }
        self->currentPlaybackSource_.reset();
        auto list = std::make_shared<VQLocklessBlockList>(kPlaybackBlockSize, 16);
        list->audioSourceWillBeginSending(self.get());
        self->currentPlaybackSource_ = weakSource;
        // Published last, so the render thread never sees a list that has not had its begin. Audio
        // left in the old list is dropped.
        self->playbackBlockList_.store(list);
    });
}

void VQAudioRecordingManager::audioSourceAvailableData(VQAudioSource* source, VQAudioData data) {
    queue_->async([self = shared_from_this(), data = std::move(data)] {
        // Data that comes before a begin, after the finish or after a cancel is dropped.
        if (auto list = self->playbackBlockList_.load(); list && !list->doneAppending()) {
            list->audioSourceAvailableData(self.get(), data);
        }
    });
}

// The list stays in place so that the render thread can play what remains. The handler therefore
// reports that the end was recorded, not that it was heard, and always gets true.
void VQAudioRecordingManager::audioSourceDidFinishSending(VQAudioSource* source, FinishHandler completionHandler) {
    queue_->async([self = shared_from_this(), completionHandler = std::move(completionHandler)] {
        if (auto list = self->playbackBlockList_.load()) {
            // Not padded: padding would play as silence after the stream.
            list->setDoneAppending();
        }
        // Forgotten here so that a later begin or cancel does not send a cancel to a source that
        // has already finished.
        self->currentPlaybackSource_.reset();
        if (completionHandler) {
            dispatch_main_queue([completionHandler] { completionHandler(true); });
        }
    });
}

// Unlike a finish, this removes the list at once, so audio not yet played is lost. A render call
// already under way holds its own reference and can complete with the old list.
void VQAudioRecordingManager::audioSourceDidCancel(VQAudioSource* source, CancelHandler completionHandler) {
    queue_->async([self = shared_from_this(), completionHandler = std::move(completionHandler)] {
        if (auto old = self->currentPlaybackSource_.lock(); old && old->implementsAudioDestinationDidCancel()) {
            old->audioDestinationDidCancel(self.get());
        }
        self->currentPlaybackSource_.reset();
        self->playbackBlockList_.store(nullptr);
        if (completionHandler) {
            dispatch_main_queue(std::move(completionHandler));
        }
    });
}

// The audio may still be waiting to be played when the block runs on the main queue.
void VQAudioRecordingManager::audioSourceRunBlockWhenCaughtUp(VQAudioSource* source, Block block) {
    // Runs once what was queued before it has been taken into the playback list.
    queue_->async([block = std::move(block)] {
        if (block) {
            dispatch_main_queue(block);
        }
    });
}
