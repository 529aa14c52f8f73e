/*
 * Holds an exclusive flock through fd_, which stays negative when the open fails.
 */
#include "platform/foundation/FileLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

FileLock::FileLock(const std::filesystem::path& savedFile) {
    // A separate file, because a save that renames over the target would replace a lock held on
    // it.
    const auto path = savedFile.parent_path() / ("." + savedFile.filename().string() + ".lock");
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd_ >= 0)
        while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {}
}

FileLock::~FileLock() {
    if (fd_ >= 0) ::close(fd_); // closing lets the lock go
}

} // namespace platform
