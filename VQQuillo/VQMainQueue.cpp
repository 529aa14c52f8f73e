#include "VQQuillo/VQMainQueue.h"

#include "platform/foundation/DispatchQueue.h"

#include <cstdint>

void dispatch_main_queue(std::function<void()> block) {
    if (block) {
        platform::DispatchQueue::main()->async(std::move(block));
    }
}

void dispatch_main_queue_sync(const std::function<void()>& block) {
    if (block) {
        // The platform's sync runs in place when already on the main queue, so this never waits on itself.
        platform::DispatchQueue::main()->sync(block);
    }
}

void dispatch_main_queue_after(double delayInSeconds, std::function<void()> block) {
    if (!block) {
        return;
    }
    const auto nanoseconds = static_cast<std::int64_t>(delayInSeconds * 1000000000.0);
    platform::DispatchQueue::main()->after(static_cast<double>(nanoseconds) / 1e9, std::move(block));
}
