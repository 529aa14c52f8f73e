/*
 * Streams a response body to disk in chunks, counting the bytes written until the file is closed.
 */
#include "Classes/net/VQDImageManagerDownload.h"

#include <limits>

void VQDImageManagerDownload::openFileAtPath(const std::string& path) {
    if (file_) return;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return;
    file_ = file;
    filePath_ = path;
}

void VQDImageManagerDownload::writeFileData(const platform::Data& data) {
    if (!file_ || data.empty()) return;
    std::size_t written = std::fwrite(data.data(), 1, data.size(), file_);
    // The count saturates rather than wrapping into a negative length.
    std::int64_t total = std::int64_t(responseLength_) + std::int64_t(written);
    // With 2147483000 already counted and 1000 more written, the sum 2147484000 is stored as
    // 2147483647.
    responseLength_ = std::int32_t(std::min<std::int64_t>(total, std::numeric_limits<std::int32_t>::max()));
}

void VQDImageManagerDownload::closeFile() {
    if (!file_) return;
    std::fclose(file_);
    // The cleared pointer makes a repeated close, such as the destructor's, do nothing.
    file_ = nullptr;
}
