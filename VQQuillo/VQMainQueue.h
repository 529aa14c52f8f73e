#pragma once

#include <functional>

#define VQ_EXPORT __attribute__((visibility("default")))

// Submits the block to the main queue, also when called on the main thread.
VQ_EXPORT void dispatch_main_queue(std::function<void()> block);
// Runs the block in place on the main thread; elsewhere on the main queue, waiting for it.
VQ_EXPORT void dispatch_main_queue_sync(const std::function<void()>& block);
// Submits the block to the main queue after the delay, counted in whole nanoseconds.
VQ_EXPORT void dispatch_main_queue_after(double delayInSeconds, std::function<void()> block);
