#include "platform/foundation/FileManager.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace fs = std::filesystem;

namespace {

Error posixError(int code) { return Error(FileManager::kErrorDomain, code, std::strerror(code)); }
Error posixError(const std::error_code& ec) { return posixError(ec.value()); }

Date dateOf(const struct statx_timestamp& t) {
    return Date::fromTimeIntervalSince1970(double(t.tv_sec) + double(t.tv_nsec) / 1e9);
}

Result<FileItem> describe(const fs::path& path) {
    struct statx info {};
    if (::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &info) != 0)
        return posixError(errno);
    FileItem item;
    item.name = path.filename().string();
    item.path = path;
    item.isDirectory = S_ISDIR(info.stx_mode);
    item.isRegularFile = S_ISREG(info.stx_mode);
    if (info.stx_mask & STATX_BTIME) item.creationDate = dateOf(info.stx_btime);
    if (info.stx_mask & STATX_ATIME) item.accessDate = dateOf(info.stx_atime);
    if (info.stx_mask & STATX_MTIME) item.modificationDate = dateOf(info.stx_mtime);
    if (info.stx_mask & STATX_CTIME) item.statusChangeDate = dateOf(info.stx_ctime);
    return item;
}

std::atomic<std::size_t> operationsUntilFailure{0};

// True when the test hook wants this operation to fail.
bool injectedFailure() {
    std::size_t left = operationsUntilFailure.load();
    while (left > 0) {
        if (operationsUntilFailure.compare_exchange_weak(left, left - 1)) return left == 1;
    }
    return false;
}

} // namespace

void FileManager::failNthOperationForTesting(std::size_t n) { operationsUntilFailure.store(n); }

Status FileManager::exchangeItems(const fs::path& first, const fs::path& second) {
    if (injectedFailure()) return posixError(EIO);
    if (::renameat2(AT_FDCWD, first.c_str(), AT_FDCWD, second.c_str(), RENAME_EXCHANGE) != 0) return posixError(errno);
    return {};
}

Result<std::vector<FileItem>> FileManager::contentsOfDirectory(const fs::path& folder, bool skipsHiddenFiles) {
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) return posixError(ec);
    std::vector<FileItem> items;
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) return posixError(ec);
        fs::path path = it->path();
        if (skipsHiddenFiles && path.filename().string().starts_with(".")) continue;
        // An item removed while we list is simply not there.
        if (auto item = describe(path)) items.push_back(std::move(*item));
    }
    if (ec) return posixError(ec);
    return items;
}

Result<FileItem> FileManager::attributesOfItem(const fs::path& path) { return describe(path); }

bool FileManager::fileExists(const fs::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

bool FileManager::isRegularFile(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool FileManager::isDirectory(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

Status FileManager::createDirectory(const fs::path& path, bool withIntermediateDirectories) {
    if (injectedFailure()) return posixError(EIO);
    std::error_code ec;
    if (withIntermediateDirectories) {
        fs::create_directories(path, ec);
        if (!ec && !fs::is_directory(path, ec)) return posixError(EEXIST);
    } else if (!fs::create_directory(path, ec) && !ec) {
        return posixError(EEXIST);
    }
    if (ec) return posixError(ec);
    return {};
}

namespace {

// What mkstemp does, through open(): a descriptor made inside libc is unknown to thread
// checkers, so closing it looks like a race with whoever used the number before.
int createTemporaryFile(std::string& name) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        for (std::size_t i = name.size() - 6; i < name.size(); ++i) name[i] = kLetters[::arc4random_uniform(62)];
        const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// Whether path is a regular file (not a link) that already holds exactly these bytes and mode.
bool holdsAlready(const fs::path& path, const Data& bytes, unsigned mode) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    bool same = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & 07777) == mode &&
                std::uint64_t(info.st_size) == bytes.size();
    std::vector<std::uint8_t> chunk(same ? std::min<std::size_t>(bytes.size(), 64 * 1024) : 0);
    for (std::size_t offset = 0; same && offset < bytes.size();) {
        const ssize_t n = ::pread(fd, chunk.data(), std::min(chunk.size(), bytes.size() - offset), off_t(offset));
        if (n < 0 && errno == EINTR) continue;
        same = n > 0 && std::memcmp(chunk.data(), bytes.data() + offset, std::size_t(n)) == 0;
        offset += n > 0 ? std::size_t(n) : 0;
    }
    ::close(fd);
    return same;
}

// Writes the whole of bytes to fd.
int writeAll(int fd, const Data& bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : EIO;
        written += std::size_t(n);
    }
    return 0;
}

int syncFolder(const fs::path& folder) {
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return errno;
    int synced = ::fsync(dir) == 0 ? 0 : errno;
    ::close(dir);
    return synced;
}

// A new hidden file beside path, named as a temporary file of it, open and locked; its name
// goes in temp. Locked until the file is renamed or gone: a sweep takes only temporary files
// nobody holds, which a process that died mid-write left behind. A sweep may win the file in the
// instant before the lock: then take another. -1 with errno set when none could be made.
int lockedTemporaryFileBeside(const fs::path& path, std::string& temp) {
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    const std::string pattern = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    for (int attempt = 0; attempt < 8; ++attempt) {
        temp = pattern;
        const int fd = createTemporaryFile(temp);
        if (fd < 0) return -1;
        struct stat info {};
        const bool taken = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        if (!taken && ::fstat(fd, &info) == 0 && info.st_nlink > 0) return fd;
        ::close(fd);
    }
    errno = EAGAIN;
    return -1;
}

} // namespace

Status FileManager::writeAtomically(const fs::path& path, const Data& bytes, unsigned mode) {
    if (injectedFailure()) return posixError(EIO);
    // Rewriting a file that already says this would cost two disk syncs and change nothing a
    // reader sees (a launch saves the same settings and caches again and again).
    if (holdsAlready(path, bytes, mode)) return {};
    fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    std::string temp;
    const int fd = lockedTemporaryFileBeside(path, temp);
    if (fd < 0) return posixError(errno);
    auto fail = [&](int code) {
        ::close(fd);
        ::unlink(temp.c_str());
        return posixError(code);
    };
    if (int code = writeAll(fd, bytes); code != 0) return fail(code);
    // The bytes reach the disk before the name does, and the rename before we report success:
    // a crash then leaves the old file or the whole new one. Renamed while still open, so the
    // lock covers the file until it has its name.
    if (::fchmod(fd, mode_t(mode)) != 0 || ::fdatasync(fd) != 0) return fail(errno);
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail(errno);
    ::close(fd);
    if (int synced = syncFolder(folder); synced != 0) return posixError(synced);
    return {};
}

Status FileManager::createFileWhole(const fs::path& path, const std::function<Status(const fs::path& temp)>& write) {
    if (injectedFailure()) return posixError(EIO);
    if (fileExists(path)) return posixError(EEXIST);
    // What a process that died while making it left behind.
    (void)removeStaleTemporaryFiles(path);
    std::string temp;
    const int fd = lockedTemporaryFileBeside(path, temp);
    if (fd < 0) return posixError(errno);
    auto fail = [&](const Error& error) -> Status {
        ::close(fd);
        ::unlink(temp.c_str());
        return error;
    };
    if (Status written = write(temp); !written) return fail(written.error());
    // One sync for all the writer wrote, then the name, which a link gives only where none is:
    // a file another process made meanwhile stands. A crash before the link leaves no file; one
    // after it, the whole file (and perhaps a second name for it, which a sweep removes).
    if (::fdatasync(fd) != 0) return fail(posixError(errno));
    if (::link(temp.c_str(), path.c_str()) != 0) return fail(posixError(errno));
    ::unlink(temp.c_str());
    ::close(fd);
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    if (int synced = syncFolder(folder); synced != 0) return posixError(synced);
    return {};
}

Status FileManager::writeStagedFiles(const std::vector<StagedFile>& files, unsigned mode) {
    for (const StagedFile& file : files) {
        if (injectedFailure()) return posixError(EIO);
        const int fd = ::open(file.path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) return posixError(errno);
        int code = writeAll(fd, file.bytes);
        if (code == 0 && ::fchmod(fd, mode_t(mode)) != 0) code = errno;
        // Its write-back starts now, beside the others', so that the syncs below find the
        // blocks placed and mostly written: one journal commit then covers them all.
        if (code == 0) (void)::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
        ::close(fd);
        if (code != 0) return posixError(code);
    }
    // Synced only once all are written and on their way to the disk.
    std::vector<fs::path> folders;
    for (const StagedFile& file : files) {
        const int fd = ::open(file.path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) return posixError(errno);
        const int synced = ::fdatasync(fd) == 0 ? 0 : errno;
        ::close(fd);
        if (synced != 0) return posixError(synced);
        const fs::path folder = file.path.has_parent_path() ? file.path.parent_path() : fs::path(".");
        if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
    }
    for (const fs::path& folder : folders)
        if (int synced = syncFolder(folder); synced != 0) return posixError(synced);
    return {};
}

bool FileManager::isTemporaryFileOf(const std::string& name, const fs::path& target) {
    // The temporary files' names: "." + the target's name + "." + six letters or digits.
    const std::string prefix = "." + target.filename().string() + ".";
    if (name.size() != prefix.size() + 6 || !name.starts_with(prefix)) return false;
    for (char c : std::string_view(name).substr(prefix.size()))
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

bool FileManager::isTemporaryFileName(const std::string& name) {
    // "." + a target's name + "." + six letters or digits.
    if (name.size() < 9 || name[0] != '.' || name[name.size() - 7] != '.') return false;
    for (char c : std::string_view(name).substr(name.size() - 6))
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

namespace {

// Removes one temporary file unless a running write still holds it.
bool removeUnheldTemporaryFile(const fs::directory_entry& entry) {
    std::error_code ec;
    if (!entry.is_regular_file(ec) || ec) return false;
    int fd = ::open(entry.path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    const bool unheld = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    const bool removed = unheld && ::unlink(entry.path().c_str()) == 0;
    ::close(fd);
    return removed;
}

template <typename Matches>
std::size_t removeUnheldTemporaryFiles(const fs::path& folder, Matches matches) {
    std::error_code ec;
    std::size_t removed = 0;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (matches(it->path().filename().string()) && removeUnheldTemporaryFile(*it)) ++removed;
    return removed;
}

} // namespace

std::size_t FileManager::removeStaleTemporaryFiles(const fs::path& target) {
    fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    return removeUnheldTemporaryFiles(folder, [&](const std::string& name) { return isTemporaryFileOf(name, target); });
}

std::size_t FileManager::removeStaleTemporaryFilesInFolder(const fs::path& folder) {
    return removeUnheldTemporaryFiles(folder, [](const std::string& name) { return isTemporaryFileName(name); });
}

Status FileManager::moveItem(const fs::path& from, const fs::path& to) {
    // Like the platform: moving onto an existing item is an error, not a replacement.
    if (injectedFailure()) return posixError(EIO);
    if (fileExists(to)) return posixError(EEXIST);
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec) return posixError(ec);
    return {};
}

Status FileManager::removeItem(const fs::path& path) {
    if (injectedFailure()) return posixError(EIO);
    std::error_code ec;
    if (fs::remove_all(path, ec) == 0 && !ec) return posixError(ENOENT);
    if (ec) return posixError(ec);
    return {};
}

Result<Data> FileManager::contentsOfFile(const fs::path& path) {
    // Non-blocking open, so a pipe put in a file's place cannot hang the reader.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return posixError(errno);
    struct stat info {};
    int failure = ::fstat(fd, &info) != 0 ? errno : !S_ISREG(info.st_mode) ? EINVAL : 0;
    if (failure) {
        ::close(fd);
        return posixError(failure);
    }
    Data bytes;
    bytes.reserve(std::size_t(info.st_size));
    std::uint8_t buffer[65536];
    while (true) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            int code = errno;
            ::close(fd);
            return posixError(code);
        }
        if (n == 0) break;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    ::close(fd);
    return bytes;
}

} // namespace platform
