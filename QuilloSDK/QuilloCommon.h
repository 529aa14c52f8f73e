#pragma once

#include "VQQuillo/VQMainQueue.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

using QuilloLoggingOption = std::uint64_t;
inline constexpr QuilloLoggingOption QuilloLoggingOptionAudioArchive = 1;
inline constexpr QuilloLoggingOption QuilloLoggingOptionDataTrace = 2;
inline constexpr QuilloLoggingOption QuilloLoggingOptionEventTrace = 4;

// The SDK's shared state behind the Quillo class operations; here the tracing mask and the
// diagnostic log: lines handed in from any queue are cached and appended to a text file
// (UTF-16 with a byte-order mark) in the Documents folder. The file is capped: past
// kMaxLogFileBytes its oldest part is dropped, so tracing left on cannot fill the device.
class VQ_EXPORT QuilloCommon {
public:
    static constexpr std::uintmax_t kMaxLogFileBytes = 2 * 1024 * 1024;

    static std::shared_ptr<QuilloCommon> instance();
    static void resetForTesting();

    QuilloLoggingOption loggingOptions() const;
    void setLoggingOptions(QuilloLoggingOption options);

    // Makes the log file's name (once per process) and starts the cache.
    void initalizeLogFile();
    // Dropped while no log file name exists.
    void cacheLogContent(const std::string& text);
    // Appends the cached lines to the file and empties the cache.
    bool writeCacheToFile();

    std::optional<std::filesystem::path> fileNameWithPath() const;
    std::optional<std::string> cachedLogs() const;

private:
    mutable std::mutex mutex_;
    QuilloLoggingOption options_ = 0;
    std::optional<std::filesystem::path> fileNameWithPath_;
    std::optional<std::string> cachedLogs_;
};
