/*
 * Identifies the running sequence by an address, the serial queue's or a per-thread marker's, and
 * aborts when a checker bound to one address is checked from another.
 */
#include "platform/foundation/SequenceChecker.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Thread.h"

#include <cstdio>
#include <cstdlib>

namespace platform {

#if VARNELLO_SEQUENCE_CHECKS
namespace {

// A serial queue is one sequence whatever thread serves it; otherwise the thread is.
const void* currentSequence() {
    auto queue = DispatchQueue::current();
    if (queue && !queue->isConcurrent()) return queue.get();
    // Each thread has its own copy, so the address tells running threads apart; the value is never
    // read.
    thread_local const char threadMark = 0;
    return &threadMark;
}

std::string sequenceName() {
    auto queue = DispatchQueue::current();
    if (queue) return "queue \"" + queue->label() + "\"";
    return "thread \"" + RunLoopThread::currentName() + "\"";
}

} // namespace

void SequenceChecker::check(const char* where) const {
    const void* current = currentSequence();
    const void* expected = nullptr;
    // A failed exchange loads the bound address into expected, so a repeated check from the same
    // sequence passes too.
    if (bound_.compare_exchange_strong(expected, current) || expected == current) return;
    std::fprintf(stderr, "%s called on %s, not on the sequence it belongs to (wrong thread or queue)\n", where,
                 sequenceName().c_str());
    std::fflush(stderr);
    std::abort();
}
#endif

} // namespace platform
