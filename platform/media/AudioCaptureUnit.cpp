#include "platform/media/AudioCaptureUnit.h"

#include "platform/foundation/Clock.h"
#include "platform/media/PortAudioLibrary.h"
#include "platform/media/SndFileLibrary.h"

#include <algorithm>
#include <string>
#include <vector>

namespace platform {

namespace {
constexpr const char* kDomain = "AudioCaptureErrorDomain";
// In real time a buffer this short (a buffer at 44.1 kHz and above, about one 20 ms encoder
// frame) may go with the one before it.
constexpr double kMostEarly = 0.025;
constexpr std::size_t kReadFrames = 16 * AudioCaptureUnit::kFramesPerBuffer;

Error openError(const std::filesystem::path& path) {
    return Error(kDomain, 1, "cannot open audio file " + path.string() + ": " + sndfile().strerror(nullptr));
}
} // namespace

Result<std::shared_ptr<AudioCaptureUnit>> AudioCaptureUnit::fromFile(const std::filesystem::path& path, Pacing pacing) {
    SF_INFO info{};
    SNDFILE* file = sndfile().open(path.c_str(), SFM_READ, &info);
    if (!file) {
        return openError(path);
    }
    sndfile().close(file);
    if (info.samplerate <= 0 || info.channels <= 0) {
        return Error(kDomain, 2, "audio file without a sample rate or channels: " + path.string());
    }
    if (info.samplerate < static_cast<int>(kMinimumSampleRate) || info.samplerate > static_cast<int>(kMaximumSampleRate)) {
        return Error(kDomain, 2,
                     "audio file with a sample rate of " + std::to_string(info.samplerate) +
                         " Hz, outside what sound devices run at (" + std::to_string(kMinimumSampleRate) + " to " +
                         std::to_string(kMaximumSampleRate) + " Hz): " + path.string());
    }
    return std::shared_ptr<AudioCaptureUnit>(
        new AudioCaptureUnit(path, pacing, static_cast<unsigned>(info.samplerate), info.frames));
}

Result<std::shared_ptr<AudioCaptureUnit>> AudioCaptureUnit::fileDevice(const std::filesystem::path& path) {
    auto unit = fromFile(path, Pacing::RealTime);
    if (unit) (*unit)->silenceAfterEnd_ = true;
    return unit;
}

Result<std::shared_ptr<AudioCaptureUnit>> AudioCaptureUnit::fromDevice(const std::optional<std::string>& name) {
    auto sound = SoundSystem::open();
    if (!sound) {
        return sound.error();
    }
    auto device = (*sound)->inputDevice(name);
    if (!device) {
        return device.error();
    }
    auto unit = std::shared_ptr<AudioCaptureUnit>(
        new AudioCaptureUnit({}, Pacing::RealTime, static_cast<unsigned>(device->defaultSampleRate), 0));
    unit->sound_ = std::move(sound).value();
    unit->device_ = std::move(device).value();
    return unit;
}

AudioCaptureUnit::AudioCaptureUnit(std::filesystem::path path, Pacing pacing, unsigned sampleRate, std::int64_t frames)
    : path_(std::move(path)), pacing_(pacing), sampleRate_(sampleRate), frames_(frames) {}

AudioCaptureUnit::~AudioCaptureUnit() {
    stop();
    if (thread_.joinable()) {
        thread_.detach(); // the last reference went with the thread itself, which is ending
    }
}

Status AudioCaptureUnit::start(Callback callback, std::function<void()> endHandler) {
    std::lock_guard lock(mutex_);
    if (capturing_) {
        return Error(kDomain, 3, "the capture unit is already capturing");
    }
    if (thread_.joinable()) {
        thread_.join(); // the previous run ended by itself
    }
    if (device_) {
        return startDevice(std::move(callback), std::move(endHandler));
    }
    SF_INFO info{};
    SNDFILE* file = sndfile().open(path_.c_str(), SFM_READ, &info);
    if (!file) {
        return openError(path_);
    }
    stopRequested_ = false;
    capturing_ = true;
    // Time starts now, not whenever the thread gets going. The thread keeps the unit alive, so a
    // callback may drop the last outside reference.
    const double startTime = Clock::current()->uptime();
    thread_ = std::thread([self = shared_from_this(), file, channels = info.channels, startTime, callback = std::move(callback),
                           endHandler = std::move(endHandler)]() mutable {
        self->run(file, channels, startTime, std::move(callback), std::move(endHandler));
    });
    return {};
}

void AudioCaptureUnit::run(void* handle, int channels, double startTime, Callback callback, std::function<void()> endHandler) {
    auto* file = static_cast<SNDFILE*>(handle);
    auto clock = Clock::current();
    const bool realTime = pacing_ == Pacing::RealTime;
    // Each wake-up costs far more than a buffer's work, so in real time a thread woken for a
    // short buffer hands the next one over with it, in one call: half the wake-ups, the second
    // buffer early rather than the first one late. A thread catching up hands over only what is
    // due, and never more than two buffers in one call, so a stop takes effect within a hand-over.
    const double bufferSeconds = static_cast<double>(kFramesPerBuffer) / sampleRate_;
    const bool pairs = realTime && bufferSeconds <= kMostEarly;
    const std::size_t handOver = pairs ? 2 * kFramesPerBuffer : kFramesPerBuffer;
    // The file is read many buffers at a time: a read per buffer cost a system call each. A mono
    // file is read straight into the buffers handed over; only several channels need mixing.
    std::vector<short> interleaved(channels > 1 ? kReadFrames * channels : 0);
    std::vector<std::int16_t> mono(kReadFrames + handOver); // [at, end) read, not delivered yet
    std::size_t at = 0;
    std::size_t end = 0;
    bool atEnd = false;
    std::int64_t delivered = 0;
    bool stopped = false;
    for (;;) {
        if (!atEnd && end - at < handOver) {
            std::copy(mono.begin() + at, mono.begin() + end, mono.begin());
            end -= at;
            at = 0;
            const sf_count_t got = std::max<sf_count_t>(
                0, sndfile().readfShort(file, channels > 1 ? interleaved.data() : mono.data() + end, kReadFrames));
            atEnd = got < static_cast<sf_count_t>(kReadFrames);
            if (channels == 1) {
                end += static_cast<std::size_t>(got);
            } else {
                for (sf_count_t i = 0; i < got; ++i) {
                    int sum = 0;
                    for (int c = 0; c < channels; ++c) {
                        sum += interleaved[i * channels + c];
                    }
                    mono[end++] = static_cast<std::int16_t>(sum / channels);
                }
            }
        }
        std::size_t count = std::min(end - at, kFramesPerBuffer);
        if (count == 0) {
            if (!silenceAfterEnd_) {
                break;
            }
            // The file is over: the room goes quiet, and the microphone keeps recording it.
            std::fill(mono.begin(), mono.begin() + static_cast<std::ptrdiff_t>(handOver), std::int16_t{0});
            at = 0;
            end = handOver;
            count = kFramesPerBuffer;
        }
        {
            std::unique_lock lock(mutex_);
            if (realTime) {
                // A microphone hands over a buffer once it has been recorded.
                const auto dueAfter = [&](std::size_t frames) {
                    return startTime + static_cast<double>(delivered + static_cast<std::int64_t>(frames)) / sampleRate_;
                };
                const double due = dueAfter(count);
                bool onTime = delivered == 0; // the first buffer is due a buffer after the start
                while (!stopRequested_ && clock->uptime() < due) {
                    clock->waitUntil(cv_, lock, due);
                    onTime = true;
                }
                const std::size_t both = std::min(end - at, handOver);
                if (both > count && (onTime || dueAfter(both) <= clock->uptime())) {
                    count = both;
                }
            }
            if (stopRequested_) {
                stopped = true;
                break;
            }
        }
        callback(mono.data() + at, count);
        at += count;
        delivered += static_cast<std::int64_t>(count);
    }
    sndfile().close(file);
    if (!stopped) {
        stopped = stopRequested();
    }
    capturing_ = false;
    if (!stopped && endHandler) {
        endHandler();
    }
}

// With mutex_ held.
Status AudioCaptureUnit::startDevice(Callback callback, std::function<void()> endHandler) {
    const PortAudioLibrary& pa = PortAudioLibrary::opened(); // device_ keeps the sound system open
    PaStreamParameters input{};
    input.device = device_->index;
    input.channelCount = 1;
    input.sampleFormat = paInt16;
    input.suggestedLatency = pa.deviceInfo(device_->index) ? pa.deviceInfo(device_->index)->defaultLowInputLatency : 0;
    PaStream* stream = nullptr;
    PaError status = pa.openStream(&stream, &input, nullptr, sampleRate_, kFramesPerBuffer, paNoFlag, nullptr, nullptr);
    if (status == paNoError) {
        status = pa.startStream(stream);
        if (status != paNoError) {
            pa.closeStream(stream);
        }
    }
    if (status != paNoError) {
        return SoundSystem::error(SoundSystem::StreamFailed,
                                  "cannot capture from \"" + device_->name + "\": " + pa.errorText(status));
    }
    stopRequested_ = false;
    capturing_ = true;
    thread_ = std::thread(
        [self = shared_from_this(), stream, callback = std::move(callback), endHandler = std::move(endHandler)]() mutable {
            self->runDevice(stream, std::move(callback), std::move(endHandler));
        });
    return {};
}

bool AudioCaptureUnit::stopRequested() {
    std::lock_guard lock(mutex_);
    return stopRequested_;
}

// Blocking reads pace the thread at the device's rate; a stop is seen within one buffer.
void AudioCaptureUnit::runDevice(void* handle, Callback callback, std::function<void()> endHandler) {
    auto* stream = static_cast<PaStream*>(handle);
    const PortAudioLibrary& pa = PortAudioLibrary::opened();
    std::vector<std::int16_t> buffer(kFramesPerBuffer);
    bool failed = false;
    while (!stopRequested()) {
        PaError status = pa.readStream(stream, buffer.data(), kFramesPerBuffer);
        if (status != paNoError && status != paInputOverflowed) {
            failed = true; // the device went away
            break;
        }
        if (stopRequested()) {
            break;
        }
        callback(buffer.data(), buffer.size());
    }
    pa.stopStream(stream);
    pa.closeStream(stream);
    capturing_ = false;
    if (failed && endHandler) {
        endHandler();
    }
}

void AudioCaptureUnit::stop() {
    // The thread is taken under the lock: a start on another thread joins and replaces it, and
    // two joins of one thread wait forever.
    std::thread running;
    {
        std::lock_guard lock(mutex_);
        stopRequested_ = true;
        if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) {
            running = std::move(thread_);
        }
    }
    cv_.notify_all();
    if (running.joinable()) {
        running.join();
    }
}

} // namespace platform
