#pragma once

#include "platform/foundation/Error.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace platform {

// Exports a time range of a song's audio ("file://" address) as 16-bit mono PCM in a CAF file at
// a chosen sample rate, each channel scaled by a volume first. Works on the global queue; the
// completion runs there once, also after a failure or a cancel (see status()).
class AssetExportSession : public std::enable_shared_from_this<AssetExportSession> {
public:
    static constexpr const char* kErrorDomain = "AssetExportSessionErrorDomain";
    enum class Status { Waiting, Exporting, Completed, Failed, Cancelled };

    explicit AssetExportSession(std::string assetURL) : assetURL_(std::move(assetURL)) {}

    const std::string& assetURL() const { return assetURL_; }
    // Seconds into the song; a range past the end stops at the end.
    void setTimeRange(double start, double duration);
    void setVolume(float volume) { volume_ = volume; }
    void setOutputFile(std::filesystem::path file) { outputFile_ = std::move(file); }
    void setSampleRate(unsigned rate) { sampleRate_ = rate; }

    void exportAsynchronously(std::function<void()> completion);
    void cancelExport() { cancelled_ = true; }

    Status status() const;
    std::optional<Error> error() const;

private:
    Status run();
    void finish(Status status, std::optional<Error> error);

    std::string assetURL_;
    double start_ = 0;
    double duration_ = 0;
    float volume_ = 1;
    std::filesystem::path outputFile_;
    unsigned sampleRate_ = 16000;
    std::atomic<bool> cancelled_{false};
    mutable std::mutex mutex_;
    Status status_ = Status::Waiting;
    std::optional<Error> error_;
};

} // namespace platform
