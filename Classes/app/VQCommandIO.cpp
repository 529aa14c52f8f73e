#include "Classes/app/VQCommandIO.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"

bool VQCommandIO::runMainLoopUntil(const std::function<bool()>& done, double timeoutSeconds) {
    auto& loop = platform::RunLoop::main();
    const double deadline = platform::Clock::current()->uptime() + timeoutSeconds;
    // Short slices: work posted from other threads is picked up promptly.
    while (!done() && platform::Clock::current()->uptime() < deadline) loop.runFor(0.02);
    return done();
}
