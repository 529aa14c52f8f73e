#pragma once

#include "platform/foundation/SequenceChecker.h"

#include <cstddef>

namespace platform {

// Keeps what a thread holds in its own storage (its thread-locals, libraries' per-thread state,
// the first frames of its stack) in sight of the leak check at exit. That check finds each live
// thread by its kernel id; once the ids wrap around, a new thread can get the id of an ended
// thread of this process, and the check then passes over it and reports all that it alone holds
// as leaked. Made first thing in a long-lived thread's body, on that thread, and ended there
// (checked); it registers with the leak check only in builds with AddressSanitizer.
class ThreadStorageRoot {
public:
    struct Range {
        const char* begin = nullptr;
        std::size_t size = 0;
        bool contains(const void* address) const {
            const char* a = static_cast<const char*>(address);
            return begin && a >= begin && a < begin + size;
        }
    };

    ThreadStorageRoot();
    ~ThreadStorageRoot();
    ThreadStorageRoot(const ThreadStorageRoot&) = delete;
    ThreadStorageRoot& operator=(const ThreadStorageRoot&) = delete;

    // The range a root made here would cover: from a little below the caller's frame to the top
    // of the thread's stack block, where a created thread keeps its TLS and its descriptor.
    static Range rangeHere();
    // What the calling thread's root covers; empty on a thread without one.
    static Range current();

private:
    Range range_;
    SequenceChecker sequence_;
};

} // namespace platform
