/*
 * Streams a song through a fixed-size pipeline on a global queue thread: read a chunk, mix it to
 * mono, resample, convert to 16 bits, write. The exporting call marks the session and queues run,
 * which leaves through finish whether it succeeds or not. The mutex covers only the status and
 * error; range, volume, output file and rate are read by run without it, so set them before
 * exporting.
 */
#include "platform/media/AssetExportSession.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/media/SndFileLibrary.h"

#include <speex/speex_resampler.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace platform {

namespace {

constexpr sf_count_t kChunkFrames = 32768;
constexpr int kResamplerQuality = 5;

// Closes its handle on scope exit, so the early returns in run need no cleanup and both files are
// closed before the completion is called.
struct SoundFile {
    SNDFILE* handle = nullptr;
    ~SoundFile() {
        if (handle) sndfile().close(handle);
    }
};

Error exportError(long code, std::string text) { return Error(AssetExportSession::kErrorDomain, code, std::move(text)); }

// Clamping comes first because a volume above 1 can push samples out of range. 0.5 gives 16384,
// and -1 gives -32767.
std::int16_t sample16(float value) { return static_cast<std::int16_t>(std::lround(std::clamp(value, -1.0f, 1.0f) * 32767.0f)); }

} // namespace

void AssetExportSession::setTimeRange(double start, double duration) {
    // A negative start moves to 0 without shortening the duration: (-2, 5) covers seconds 0 to 5.
    start_ = std::max(0.0, start);
    duration_ = std::max(0.0, duration);
}

AssetExportSession::Status AssetExportSession::status() const {
    std::lock_guard lock(mutex_);
    return status_;
}

std::optional<Error> AssetExportSession::error() const {
    std::lock_guard lock(mutex_);
    return error_;
}

void AssetExportSession::finish(Status status, std::optional<Error> error) {
    std::lock_guard lock(mutex_);
    status_ = status;
    error_ = std::move(error);
}

void AssetExportSession::exportAsynchronously(std::function<void()> completion) {
    {
        std::lock_guard lock(mutex_);
        status_ = Status::Exporting;
    }
    // The captured pointer keeps the session alive until the completion returns; the session must
    // already be owned by a shared_ptr.
    DispatchQueue::global()->async([self = shared_from_this(), completion = std::move(completion)] {
        self->run();
        if (completion) completion();
    });
}

AssetExportSession::Status AssetExportSession::run() {
    constexpr std::string_view kFileScheme = "file://";
    if (assetURL_.rfind(kFileScheme, 0) != 0) {
        finish(Status::Failed, exportError(1, "not a file address"));
        return Status::Failed;
    }
    SF_INFO inInfo{};
    SoundFile in{sndfile().open(assetURL_.c_str() + kFileScheme.size(), SFM_READ, &inInfo)};
    if (!in.handle || inInfo.channels < 1 || inInfo.samplerate < 1) {
        finish(Status::Failed, exportError(2, "the song cannot be read"));
        return Status::Failed;
    }
    // Seconds become whole frames, fractions dropped: 1.5 s at 44100 Hz is frame 66150.
    const auto first = static_cast<sf_count_t>(start_ * inInfo.samplerate);
    const auto wanted = static_cast<sf_count_t>(duration_ * inInfo.samplerate);
    if (first >= inInfo.frames || sndfile().seek(in.handle, first, SEEK_SET) < 0) {
        finish(Status::Failed, exportError(3, "the range lies past the end of the song"));
        return Status::Failed;
    }
    SF_INFO outInfo{};
    outInfo.samplerate = static_cast<int>(sampleRate_);
    outInfo.channels = 1;
    outInfo.format = SF_FORMAT_CAF | SF_FORMAT_PCM_16;
    std::error_code removed;
    std::filesystem::remove(outputFile_, removed);
    SoundFile out{sndfile().open(outputFile_.c_str(), SFM_WRITE, &outInfo)};
    if (!out.handle) {
        finish(Status::Failed, exportError(4, "the output file cannot be written"));
        return Status::Failed;
    }
    int resamplerError = 0;
    SpeexResamplerState* resampler =
        speex_resampler_init(1, static_cast<spx_uint32_t>(inInfo.samplerate), sampleRate_, kResamplerQuality, &resamplerError);
    if (!resampler) {
        finish(Status::Failed, exportError(5, "no resampler for these rates"));
        return Status::Failed;
    }
    // Drops the filter's start-up delay, so the output does not open with padding silence.
    speex_resampler_skip_zeros(resampler);
    std::vector<float> frames(static_cast<std::size_t>(kChunkFrames * inInfo.channels));
    std::vector<float> mono(kChunkFrames);
    // Room for one full chunk after conversion plus a margin: 44100 to 16000 Hz gives 11888 + 64 =
    // 11952 samples.
    std::vector<float> resampled(static_cast<std::size_t>(kChunkFrames) * sampleRate_ / inInfo.samplerate + 64);
    std::vector<std::int16_t> pcm(resampled.size());
    auto write = [&](spx_uint32_t count) {
        std::transform(resampled.begin(), resampled.begin() + count, pcm.begin(), sample16);
        return sndfile().writeShort(out.handle, pcm.data(), count) == static_cast<sf_count_t>(count);
    };
    Status status = Status::Completed;
    std::optional<Error> error;
    for (sf_count_t done = 0; done < wanted;) {
        // Checked once per chunk, so a cancel waits for the current chunk and leaves what was
        // already written in the output file.
        if (cancelled_) {
            status = Status::Cancelled;
            break;
        }
        const sf_count_t read = sndfile().readfFloat(in.handle, frames.data(), std::min(kChunkFrames, wanted - done));
        // A song that ends before the range does leaves the status at Completed.
        if (read <= 0) break;
        for (sf_count_t i = 0; i < read; ++i) {
            float sum = 0;
            for (int c = 0; c < inInfo.channels; ++c) sum += frames[static_cast<std::size_t>(i * inInfo.channels + c)];
            mono[static_cast<std::size_t>(i)] = sum / static_cast<float>(inInfo.channels) * volume_;
        }
        for (spx_uint32_t used = 0; used < read;) {
            // On input inCount is what is available, on return what was consumed; the loop offers
            // the rest again.
            spx_uint32_t inCount = static_cast<spx_uint32_t>(read) - used;
            auto outCount = static_cast<spx_uint32_t>(resampled.size());
            speex_resampler_process_float(resampler, 0, mono.data() + used, &inCount, resampled.data(), &outCount);
            used += inCount;
            if (!write(outCount)) {
                status = Status::Failed;
                error = exportError(4, "the output file cannot be written");
                break;
            }
            // Without progress on either side the loop would never end.
            if (inCount == 0 && outCount == 0) break;
        }
        if (status != Status::Completed) break;
        done += read;
    }
    // The resampler has no owner to free it, so failures inside the loop break out to here instead
    // of returning.
    speex_resampler_destroy(resampler);
    finish(status, std::move(error));
    return status;
}

} // namespace platform
