/*
 * Maps a regular file read-only and hands it out as a shared object whose destructor unmaps it.
 * The descriptor is closed on success too, since a mapping outlives it.
 */
#include "platform/foundation/MappedFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

Error posixError(int code) { return Error("NSPOSIXErrorDomain", code, std::strerror(code)); }

} // namespace

Result<std::shared_ptr<const MappedFile>> MappedFile::open(const std::filesystem::path& path) {
    // O_NONBLOCK keeps the open of a pipe without a writer from waiting before the type check can
    // reject it.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return posixError(errno);
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        // Saved first, because close may overwrite errno.
        int code = errno;
        ::close(fd);
        return posixError(code);
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return posixError(EINVAL);
    }
    std::size_t size = std::size_t(info.st_size);
    void* address = nullptr;
    // mmap refuses a length of zero, so an empty file keeps a null address, which the destructor
    // skips.
    if (size > 0) {
        address = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (address == MAP_FAILED) {
            int code = errno;
            ::close(fd);
            return posixError(code);
        }
    }
    ::close(fd);
    return std::shared_ptr<const MappedFile>(std::make_shared<MappedFile>(Token{}, address, size));
}

MappedFile::~MappedFile() {
    if (address_) ::munmap(address_, size_);
}

} // namespace platform
