/*
 * Plays 16-bit mono audio against the process clock, optionally copying it to a WAV file or
 * feeding a sound device. start() opens the outputs, write() passes samples on and pushes the
 * expected end of playback forward, and drain() sets a timer for that end, while stop() closes at
 * once. Methods ending in Locked expect mutex_ to be held. The device's callback thread shares
 * nothing but the feed, which has its own mutex, taken after mutex_ where both are needed.
 */
#include "platform/media/AudioPlaybackSink.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/media/PortAudioLibrary.h"
#include "platform/media/SndFileLibrary.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>

namespace platform {

// With no path and no device, start() opens nothing, and only the clock and the frame count
// advance.
std::shared_ptr<AudioPlaybackSink> AudioPlaybackSink::nullSink() {
    return std::shared_ptr<AudioPlaybackSink>(new AudioPlaybackSink({}));
}

std::shared_ptr<AudioPlaybackSink> AudioPlaybackSink::fileSink(std::filesystem::path path) {
    return std::shared_ptr<AudioPlaybackSink>(new AudioPlaybackSink(std::move(path)));
}

AudioPlaybackSink::AudioPlaybackSink(std::filesystem::path path) : path_(std::move(path)) {}

// Shared with the device's callback thread, which only ever takes this lock.
struct AudioPlaybackSink::DeviceFeed {
    std::mutex mutex;
    std::deque<std::int16_t> samples;

    // Runs on the device's thread. If 256 frames are asked for and 100 are queued, it copies 100
    // and zeroes the other 156. Returning paContinue even on an empty queue keeps the stream alive
    // for later writes.
    static int play(const void*, void* output, unsigned long frames, const PaStreamCallbackTimeInfo*, PaStreamCallbackFlags,
                    void* user) {
        auto* feed = static_cast<DeviceFeed*>(user);
        auto* out = static_cast<std::int16_t*>(output);
        std::lock_guard lock(feed->mutex);
        unsigned long n = std::min<unsigned long>(frames, feed->samples.size());
        std::copy_n(feed->samples.begin(), n, out);
        feed->samples.erase(feed->samples.begin(), feed->samples.begin() + static_cast<std::ptrdiff_t>(n));
        std::fill(out + n, out + frames, 0); // silence until more is written
        return paContinue;
    }
};

// Only finds the device; the stream is opened by start(), when the rate is known. The sink keeps
// the sound system so that it stays open as long as the sink may need it.
Result<std::shared_ptr<AudioPlaybackSink>> AudioPlaybackSink::deviceSink(const std::optional<std::string>& name) {
    auto sound = SoundSystem::open();
    if (!sound) {
        return sound.error();
    }
    auto device = (*sound)->outputDevice(name);
    if (!device) {
        return device.error();
    }
    auto sink = std::shared_ptr<AudioPlaybackSink>(new AudioPlaybackSink({}));
    sink->sound_ = std::move(sound).value();
    sink->device_ = std::move(device).value();
    return sink;
}

Status AudioPlaybackSink::openDeviceLocked(unsigned sampleRate) {
    const PortAudioLibrary& pa = PortAudioLibrary::opened(); // sound_ keeps the sound system open
    PaStreamParameters output{};
    output.device = device_->index;
    output.channelCount = 1;
    output.sampleFormat = paInt16;
    const PaDeviceInfo* info = pa.deviceInfo(device_->index);
    output.suggestedLatency = info ? info->defaultLowOutputLatency : 0;
    feed_ = std::make_shared<DeviceFeed>();
    PaStream* stream = nullptr;
    // The stream gets a raw pointer to the feed, so feed_ must outlive the stream: on failure the
    // stream is closed before the feed is released.
    PaError status = pa.openStream(&stream, nullptr, &output, sampleRate, paFramesPerBufferUnspecified, paNoFlag,
                                   &DeviceFeed::play, feed_.get());
    if (status == paNoError) {
        status = pa.startStream(stream);
        if (status != paNoError) {
            pa.closeStream(stream);
        }
    }
    if (status != paNoError) {
        feed_.reset();
        return SoundSystem::error(SoundSystem::StreamFailed, "cannot play on \"" + device_->name + "\": " + pa.errorText(status));
    }
    stream_ = stream;
    return {};
}

// Abort drops audio still pending instead of playing it out. The feed goes last, once the callback
// can no longer run. Waiting here under mutex_ cannot deadlock, because the callback takes only
// the feed's lock.
void AudioPlaybackSink::closeDeviceLocked() {
    if (stream_) {
        const PortAudioLibrary& pa = PortAudioLibrary::opened();
        pa.abortStream(static_cast<PaStream*>(stream_));
        pa.closeStream(static_cast<PaStream*>(stream_));
        stream_ = nullptr;
    }
    feed_.reset();
}

AudioPlaybackSink::~AudioPlaybackSink() {
    std::lock_guard lock(mutex_);
    if (drainTimer_) {
        drainTimer_->cancel();
    }
    closeFileLocked();
}

// Closes the device as well as the file, and does nothing for whichever is not open, so it can be
// called repeatedly.
void AudioPlaybackSink::closeFileLocked() {
    if (file_) {
        // Closing writes the header's final sizes.
        auto* file = static_cast<SNDFILE*>(file_);
        file_ = nullptr;
        // Cleared so that a failure does not report an error number left by some earlier call.
        errno = 0;
        if (sndfile().close(file) != 0) failFileLocked("cannot finish");
    }
    closeDeviceLocked();
}

// Keeps the first failure, and no later start() clears it. errno is read before the message is
// built, since the string work could change it; a value of 0 leaves the reason out.
void AudioPlaybackSink::failFileLocked(const std::string& what) {
    if (fileError_) return;
    const int code = errno;
    fileError_ = Error("AudioPlaybackErrorDomain", 3,
                       what + " " + path_.string() + (code ? std::string(": ") + std::strerror(code) : std::string()));
}

Status AudioPlaybackSink::fileStatus() const {
    std::lock_guard lock(mutex_);
    if (fileError_) return *fileError_;
    return {};
}

Status AudioPlaybackSink::start(unsigned sampleRate) {
    // write() divides by the rate, so zero is refused before anything already playing is
    // disturbed.
    if (sampleRate == 0) {
        return Error("AudioPlaybackErrorDomain", 1, "playback needs a sample rate");
    }
    std::lock_guard lock(mutex_);
    // A drain left from the earlier stream would otherwise close the new one.
    if (drainTimer_) {
        drainTimer_->cancel();
        drainTimer_.reset();
    }
    closeFileLocked();
    if (!path_.empty()) {
        SF_INFO info{};
        info.samplerate = static_cast<int>(sampleRate);
        info.channels = 1;
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        errno = 0;
        file_ = sndfile().open(path_.c_str(), SFM_WRITE, &info);
        if (!file_) {
            Error error("AudioPlaybackErrorDomain", 2, "cannot write " + path_.string() + ": " + sndfile().strerror(nullptr));
            if (!fileError_) fileError_ = error;
            return error;
        }
    }
    if (device_) {
        if (Status opened = openDeviceLocked(sampleRate); !opened) {
            return opened;
        }
    }
    sampleRate_ = sampleRate;
    playing_ = true;
    // Nothing is written yet, so playback ends now; a drain() straight after start() has no delay.
    playbackEnd_ = Clock::current()->uptime();
    framesWritten_ = 0;
    return {};
}

void AudioPlaybackSink::write(const std::int16_t* samples, std::size_t count) {
    std::lock_guard lock(mutex_);
    if (!playing_ || count == 0) {
        return;
    }
    if (file_) {
        errno = 0;
        if (sndfile().writefShort(static_cast<SNDFILE*>(file_), samples, static_cast<sf_count_t>(count)) !=
            static_cast<sf_count_t>(count))
            failFileLocked("cannot write");
    }
    if (feed_) {
        std::lock_guard feedLock(feed_->mutex);
        feed_->samples.insert(feed_->samples.end(), samples, samples + count);
    }
    double now = Clock::current()->uptime();
    // Audio queues behind what is still playing, or begins now after a gap. At 16000 Hz, 1600
    // samples last 0.1 s: with the end at 5.0, a write at 4.95 moves it to 5.1, and a write at 5.3
    // moves it to 5.4. A failed file write still counts here.
    playbackEnd_ = std::max(playbackEnd_, now) + static_cast<double>(count) / sampleRate_;
    framesWritten_ += static_cast<std::int64_t>(count);
}

// The delay is fixed at the time of the call, from what has been written so far. A second call
// cancels the first, and its handler with it.
void AudioPlaybackSink::drain(std::function<void()> handler) {
    std::lock_guard lock(mutex_);
    if (drainTimer_) {
        drainTimer_->cancel();
    }
    double delay = std::max(0.0, playbackEnd_ - Clock::current()->uptime());
    // A pending drain does not keep the sink alive; if the sink is gone, the handler is not run.
    std::weak_ptr<AudioPlaybackSink> weak = weak_from_this();
    drainTimer_ = DispatchQueue::main()->after(delay, [weak, handler = std::move(handler)] {
        if (auto self = weak.lock()) {
            {
                std::lock_guard lock(self->mutex_);
                self->playing_ = false;
                self->drainTimer_.reset();
                self->closeFileLocked();
            }
            // Called after the lock is released, so the handler can use the sink, for instance to
            // start it again.
            if (handler) {
                handler();
            }
        }
    });
}

void AudioPlaybackSink::stop() {
    std::lock_guard lock(mutex_);
    if (drainTimer_) {
        drainTimer_->cancel();
        drainTimer_.reset();
    }
    playing_ = false;
    closeFileLocked();
}

bool AudioPlaybackSink::isPlaying() const {
    std::lock_guard lock(mutex_);
    return playing_;
}

std::int64_t AudioPlaybackSink::framesWritten() const {
    std::lock_guard lock(mutex_);
    return framesWritten_;
}

} // namespace platform
