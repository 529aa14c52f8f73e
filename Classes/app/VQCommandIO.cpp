#include "Classes/app/VQCommandIO.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/JSONSerialization.h"
#include "platform/foundation/RunLoop.h"

bool VQCommandIO::runMainLoopUntil(const std::function<bool()>& done, double timeoutSeconds) {
    auto& loop = platform::RunLoop::main();
    const double deadline = platform::Clock::current()->uptime() + timeoutSeconds;
    // Short slices: work posted from other threads is picked up promptly. The answer is the
    // check that ended the wait: asking again could see work started since and call a finished
    // wait a time-out.
    while (true) {
        if (done()) return true;
        if (platform::Clock::current()->uptime() >= deadline) return false;
        loop.runFor(0.02);
    }
}

void VQCommandIO::printJSON(platform::Value value) {
    auto data = platform::JSONSerialization::dataWithJSONObject(value);
    if (data) out << std::string(data->begin(), data->end()) << '\n';
}

platform::Value VQCommandIO::jsonText(const std::optional<std::string>& text) {
    return text ? platform::Value(*text) : platform::Value();
}
