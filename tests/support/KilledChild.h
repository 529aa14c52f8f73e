#pragma once

#include <csignal>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

// A forked child that says, by a byte on `ready`, that it stands where a test kills it. The test
// waits for the byte, kills the child with SIGKILL and reaps it; false when no byte came.
inline bool killOnceReady(pid_t child, int ready[2]) {
    char byte = 0;
    const bool came = ::read(ready[0], &byte, 1) == 1;
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    return came;
}

} // namespace testsupport
