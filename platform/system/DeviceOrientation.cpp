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

std::mutex mutex;
State& state() {
    static State current;
    return current;
}

} // namespace

DeviceOrientation OrientationSensor::orientation() {
    std::lock_guard lock(mutex);
    return state().orientation;
}

void OrientationSensor::beginGeneratingDeviceOrientationNotifications() {
    std::lock_guard lock(mutex);
    ++state().generating;
}

void OrientationSensor::endGeneratingDeviceOrientationNotifications() {
    std::lock_guard lock(mutex);
    if (state().generating > 0) --state().generating;
}

bool OrientationSensor::isGeneratingDeviceOrientationNotifications() {
    std::lock_guard lock(mutex);
    return state().generating > 0;
}

void OrientationSensor::setOrientation(DeviceOrientation orientation) {
    bool post = false;
    {
        std::lock_guard lock(mutex);
        post = state().orientation != orientation && state().generating > 0;
        state().orientation = orientation;
    }
    if (post) NotificationCenter::defaultCenter().post(kDeviceOrientationDidChangeNotification);
}

void OrientationSensor::resetForTesting() {
    std::lock_guard lock(mutex);
    state() = State{};
}

} // namespace platform

namespace {
[[maybe_unused]] const bool kResetRegistered = platform::ResetRegistry::add(&platform::OrientationSensor::resetForTesting);
} // namespace
