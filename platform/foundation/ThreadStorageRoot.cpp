#include "platform/foundation/ThreadStorageRoot.h"

#include <pthread.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace platform {

namespace {
// Enough for the frames of a thread's loop, where an idle thread keeps what it waits with.
constexpr std::size_t kFramesBelow = 64 * 1024;
thread_local ThreadStorageRoot::Range tCurrent;
} // namespace

ThreadStorageRoot::Range ThreadStorageRoot::rangeHere() {
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0) return {};
    void* lowest = nullptr;
    std::size_t size = 0;
    const int got = pthread_attr_getstack(&attributes, &lowest, &size);
    pthread_attr_destroy(&attributes);
    if (got != 0 || !lowest) return {};
    const char* bottom = static_cast<const char*>(lowest);
    const char* top = bottom + size;
    const char* frame = static_cast<const char*>(__builtin_frame_address(0));
    const char* begin = frame - bottom > static_cast<std::ptrdiff_t>(kFramesBelow) ? frame - kFramesBelow : bottom;
    return {begin, static_cast<std::size_t>(top - begin)};
}

ThreadStorageRoot::Range ThreadStorageRoot::current() { return tCurrent; }

ThreadStorageRoot::ThreadStorageRoot() : range_(rangeHere()) {
    sequence_.checkCalledOnValidSequence();
#if defined(__SANITIZE_ADDRESS__)
    if (range_.begin) __lsan_register_root_region(range_.begin, range_.size);
#endif
    tCurrent = range_;
}

ThreadStorageRoot::~ThreadStorageRoot() {
    sequence_.checkCalledOnValidSequence();
    tCurrent = {};
#if defined(__SANITIZE_ADDRESS__)
    // Before the thread-locals go: what they free afterwards is no longer looked at here.
    if (range_.begin) __lsan_unregister_root_region(range_.begin, range_.size);
#endif
}

} // namespace platform
