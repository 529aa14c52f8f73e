#include "QuilloSDK/QuilloCommon.h"

#include "platform/foundation/Date.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/SharedInstance.h"
#include "platform/system/DateFormatter.h"
#include "platform/system/UTF16Text.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace {

const std::string kByteOrderMark = "\xff\xfe"; // UTF-16, little-endian

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

std::shared_ptr<QuilloCommon> QuilloCommon::instance() { return platform::SharedInstance<QuilloCommon>::get(); }

void QuilloCommon::resetForTesting() { platform::SharedInstance<QuilloCommon>::reset(); }

QuilloLoggingOption QuilloCommon::loggingOptions() const {
    std::lock_guard lock(mutex_);
    return options_;
}

void QuilloCommon::setLoggingOptions(QuilloLoggingOption options) {
    bool makeFile = false;
    {
        std::lock_guard lock(mutex_);
        options_ = options;
        makeFile = (options & QuilloLoggingOptionDataTrace) && !fileNameWithPath_;
    }
    if (makeFile) initalizeLogFile();
}

void QuilloCommon::initalizeLogFile() {
    platform::DateFormatter formatter;
    formatter.setTimeStyle(platform::DateFormatter::Style::Medium);
    const std::string time = formatter.stringFromDate(platform::Date::now());
    // Blanks and "/" become "-"; locales may put a narrow no-break space before the day period.
    const std::string narrowSpace = "\xe2\x80\xaf";
    std::string name = "QuilloSDKLog-";
    for (std::size_t at = 0; at < time.size(); ++at) {
        if (time.compare(at, narrowSpace.size(), narrowSpace) == 0) {
            name += '-';
            at += narrowSpace.size() - 1;
        } else {
            name += time[at] == ' ' || time[at] == '/' ? '-' : time[at];
        }
    }
    name += ".txt";
    const auto path = platform::FileLocations::documentsDirectory() / name;
    std::lock_guard lock(mutex_);
    fileNameWithPath_ = path;
    cachedLogs_ = std::string();
}

void QuilloCommon::cacheLogContent(const std::string& text) {
    std::lock_guard lock(mutex_);
    if (cachedLogs_) *cachedLogs_ += text + "\n";
}

bool QuilloCommon::writeCacheToFile() {
    std::lock_guard lock(mutex_); // one writer at a time, lines never interleaved
    if (!fileNameWithPath_ || !cachedLogs_) return false;
    const auto& path = *fileNameWithPath_;
    const std::string addition = platform::utf16LittleEndianFromUTF8(*cachedLogs_);
    cachedLogs_ = std::string();

    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    const auto size = std::filesystem::exists(path, error) ? std::filesystem::file_size(path, error) : 0;
    if (size == 0 || size + addition.size() > kMaxLogFileBytes) {
        // Start the file anew; past the cap only the newest half of the allowed size stays.
        std::string body = size > kByteOrderMark.size() ? readFile(path).substr(kByteOrderMark.size()) : std::string();
        body += addition;
        if (kByteOrderMark.size() + body.size() > kMaxLogFileBytes) {
            const std::size_t keep = (kMaxLogFileBytes / 2) & ~std::size_t{1}; // whole 16-bit units
            body.erase(0, body.size() - keep);
        }
        const auto temporary = std::filesystem::path(path).concat(".tmp");
        {
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            out << kByteOrderMark << body;
            if (!out.flush()) return false;
        }
        std::filesystem::permissions(temporary, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, error);
        std::filesystem::rename(temporary, path, error);
        return !error;
    }
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out << addition;
    return static_cast<bool>(out.flush());
}

std::optional<std::filesystem::path> QuilloCommon::fileNameWithPath() const {
    std::lock_guard lock(mutex_);
    return fileNameWithPath_;
}

std::optional<std::string> QuilloCommon::cachedLogs() const {
    std::lock_guard lock(mutex_);
    return cachedLogs_;
}
