// Feeds arbitrary files to the capture unit that reads recordings through libsndfile: damaged
// files must end in an error value or in a capture that delivers what it can and ends.
#include "platform/media/AudioCaptureUnit.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <future>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    static const int fd = memfd_create("sound", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, 0) != 0 || pwrite(fd, bytes, size, 0) != static_cast<ssize_t>(size)) return 0;
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    auto unit = platform::AudioCaptureUnit::fromFile(path, platform::AudioCaptureUnit::Pacing::AsFastAsPossible);
    if (!unit) return 0;
    std::promise<void> ended;
    std::size_t samples = 0;
    if (!(*unit)->start([&](const std::int16_t*, std::size_t count) { samples += count; }, [&] { ended.set_value(); })) return 0;
    ended.get_future().wait();
    (*unit)->stop();
    return 0;
}
