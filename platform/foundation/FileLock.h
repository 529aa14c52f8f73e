#pragma once

#include <filesystem>

namespace platform {

// An advisory lock that processes saving one file take in turn, held from construction to
// destruction: a save that reads the file, lays its changes over it and writes it back holds it
// throughout, so no other process's save lands between its read and its write. The lock is a
// hidden file beside the saved one (".NAME.lock"), left in place for the next save. Where it
// cannot be made, nothing is locked and the save goes on as before. Any thread; it blocks.
class FileLock {
public:
    explicit FileLock(const std::filesystem::path& savedFile);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int fd_ = -1;
};

} // namespace platform
