#include "platform/media/AudioCaptureUnit.h"

#include "platform/foundation/Clock.h"

#include <sndfile.h>

#include <vector>

namespace platform {

namespace {
constexpr const char* kDomain = "AudioCaptureErrorDomain";

Error openError(const std::filesystem::path& path) {
    return Error(kDomain, 1, "cannot open audio file " + path.string() + ": " + sf_strerror(nullptr));
}
} // namespace

Result<std::shared_ptr<AudioCaptureUnit>> AudioCaptureUnit::fromFile(const std::filesystem::path& path, Pacing pacing) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) {
        return openError(path);
    }
    sf_close(file);
    if (info.samplerate <= 0 || info.channels <= 0) {
        return Error(kDomain, 2, "audio file without a sample rate or channels: " + path.string());
    }
    return std::shared_ptr<AudioCaptureUnit>(
        new AudioCaptureUnit(path, pacing, static_cast<unsigned>(info.samplerate), info.frames));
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
    SF_INFO info{};
    SNDFILE* file = sf_open(path_.c_str(), SFM_READ, &info);
    if (!file) {
        return openError(path_);
    }
    stopRequested_ = false;
    capturing_ = true;
    // Time starts now, not whenever the thread gets going. The thread keeps the unit alive, so a
    // callback may drop the last outside reference.
    const double startTime = Clock::current()->uptime();
    thread_ = std::thread([self = shared_from_this(), file, channels = info.channels, startTime,
                           callback = std::move(callback), endHandler = std::move(endHandler)]() mutable {
        self->run(file, channels, startTime, std::move(callback), std::move(endHandler));
    });
    return {};
}

void AudioCaptureUnit::run(void* handle, int channels, double startTime, Callback callback,
                           std::function<void()> endHandler) {
    auto* file = static_cast<SNDFILE*>(handle);
    auto clock = Clock::current();
    std::vector<short> interleaved(kFramesPerBuffer * channels);
    std::vector<std::int16_t> mono(kFramesPerBuffer);
    std::int64_t delivered = 0;
    for (;;) {
        sf_count_t got = sf_readf_short(file, interleaved.data(), kFramesPerBuffer);
        if (got <= 0) {
            break;
        }
        for (sf_count_t i = 0; i < got; ++i) {
            int sum = 0;
            for (int c = 0; c < channels; ++c) {
                sum += interleaved[i * channels + c];
            }
            mono[i] = static_cast<std::int16_t>(sum / channels);
        }
        if (pacing_ == Pacing::RealTime) {
            // A microphone hands over a buffer once it has been recorded.
            double due = startTime + static_cast<double>(delivered + got) / sampleRate_;
            std::unique_lock lock(mutex_);
            while (!stopRequested_ && clock->uptime() < due) {
                clock->waitUntil(cv_, lock, due);
            }
        }
        {
            std::lock_guard lock(mutex_);
            if (stopRequested_) {
                break;
            }
        }
        callback(mono.data(), static_cast<std::size_t>(got));
        delivered += got;
    }
    sf_close(file);
    bool stopped;
    {
        std::lock_guard lock(mutex_);
        stopped = stopRequested_;
    }
    capturing_ = false;
    if (!stopped && endHandler) {
        endHandler();
    }
}

void AudioCaptureUnit::stop() {
    {
        std::lock_guard lock(mutex_);
        stopRequested_ = true;
    }
    cv_.notify_all();
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) {
        thread_.join();
    }
}

} // namespace platform
