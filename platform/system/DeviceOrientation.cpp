/*
 * Keeps the current orientation and a count of open begin calls under one mutex. Setting a new
 * orientation posts a notification only if the value differs and the count is above zero.
 */
#include "platform/system/DeviceOrientation.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/ResetRegistry.h"

#include <mutex>

namespace platform {
namespace {

struct State {
    DeviceOrientation orientation = DeviceOrientation::Portrait;
    int generating = 0;
};

std::mutex orientationMutex;
// The caller must hold orientationMutex while using the reference.
State& state() {
    static State current;
    return current;
}

} // namespace

DeviceOrientation OrientationSensor::orientation() {
    std::lock_guard lock(orientationMutex);
    return state().orientation;
}

void OrientationSensor::beginGeneratingDeviceOrientationNotifications() {
    std::lock_guard lock(orientationMutex);
    ++state().generating;
}

void OrientationSensor::endGeneratingDeviceOrientationNotifications() {
    std::lock_guard lock(orientationMutex);
    // Stops at zero, so a surplus end doesn't cancel the next begin.
    if (state().generating > 0) --state().generating;
}

bool OrientationSensor::isGeneratingDeviceOrientationNotifications() {
    std::lock_guard lock(orientationMutex);
    return state().generating > 0;
}

void OrientationSensor::setOrientation(DeviceOrientation orientation) {
    bool post = false;
    {
        std::lock_guard lock(orientationMutex);
        // Compared before the store below, which would make the two equal.
        post = state().orientation != orientation && state().generating > 0;
        state().orientation = orientation;
    }
    // Posted after the lock is released: an observer that calls orientation() from here would
    // otherwise deadlock.
    if (post) NotificationCenter::defaultCenter().post(kDeviceOrientationDidChangeNotification);
}

void OrientationSensor::resetForTesting() {
    std::lock_guard lock(orientationMutex);
    // Open begin calls are forgotten too; their later ends do nothing while the count is zero.
    state() = State{};
}

} // namespace platform

namespace {
[[maybe_unused]] const bool kDeviceOrientationResetRegistered =
    platform::ResetRegistry::add(&platform::OrientationSensor::resetForTesting);
} // namespace
