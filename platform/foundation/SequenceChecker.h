#pragma once

#include <atomic>

// Thread rules stated in headers ("main thread", "on its queue") are checked in Debug and
// sanitizer builds; a release build (NDEBUG without a sanitizer) compiles the checks away.
#if !defined(NDEBUG) || defined(VARNELLO_WITH_ASAN) || defined(VARNELLO_WITH_TSAN)
#define VARNELLO_SEQUENCE_CHECKS 1
#else
#define VARNELLO_SEQUENCE_CHECKS 0
#endif

namespace platform {

// Binds to the sequence of its first check: the serial queue running the call (the main queue
// on the main thread), else the calling thread. A later check from another sequence prints
// where it happened and aborts.
class SequenceChecker {
public:
    static constexpr bool kEnabled = VARNELLO_SEQUENCE_CHECKS;

    void checkCalledOnValidSequence(const char* where = __builtin_FUNCTION()) const {
#if VARNELLO_SEQUENCE_CHECKS
        check(where);
#else
        (void)where;
#endif
    }
    // The next check binds afresh (an object handed to another sequence for good).
    void detach() {
#if VARNELLO_SEQUENCE_CHECKS
        bound_.store(nullptr);
#endif
    }

private:
#if VARNELLO_SEQUENCE_CHECKS
    void check(const char* where) const;
    mutable std::atomic<const void*> bound_{nullptr};
#endif
};

} // namespace platform
