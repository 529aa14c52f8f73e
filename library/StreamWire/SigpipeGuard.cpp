#include "library/StreamWire/SigpipeGuard.h"

#include <pthread.h>

namespace streamwire {

namespace {

sigset_t pipeSet() {
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    return pipe;
}

} // namespace

SigpipeGuard::SigpipeGuard() {
    sigset_t pending;
    sigpending(&pending);
    wasPending_ = sigismember(&pending, SIGPIPE);
    const sigset_t pipe = pipeSet();
    pthread_sigmask(SIG_BLOCK, &pipe, &old_);
}

SigpipeGuard::~SigpipeGuard() {
    // A SIGPIPE raised under the guard is taken here, so that unblocking does not deliver it.
    if (!wasPending_) {
        const sigset_t pipe = pipeSet();
        const timespec zero{0, 0};
        while (sigtimedwait(&pipe, nullptr, &zero) > 0) {}
    }
    pthread_sigmask(SIG_SETMASK, &old_, nullptr);
}

} // namespace streamwire
