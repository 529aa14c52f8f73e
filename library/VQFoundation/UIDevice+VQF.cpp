#include "library/VQFoundation/UIDevice+VQF.h"

#include "platform/system/Device.h"

#include "platform/foundation/ResetRegistry.h"
#include <algorithm>
#include <atomic>

namespace {

std::atomic<int> cachedDeviceType{-1};

} // namespace

unsigned long deviceType_vqf() {
    int type = cachedDeviceType.load();
    if (type < 0) {
        type = platform::Device::userInterfaceIdiom() == platform::UserInterfaceIdiom::Pad ? 1 : 0;
        cachedDeviceType.store(type);
    }
    return static_cast<unsigned long>(type);
}

bool userInterfaceIdiomPad() { return deviceType_vqf() == 1; }

bool userInterfaceIdiomIPhoneIPod() { return deviceType_vqf() == 0; }

std::string deviceTypeAndModelString_vqf() {
    std::string model = platform::Device::model();
    model.erase(std::remove(model.begin(), model.end(), ' '), model.end());
    auto machine = platform::Device::machineIdentifier();
    std::string version = "UNKNOWN";
    if (machine && machine->size() >= 3) version = std::string(1, (*machine)[machine->size() - 3]) + "." + machine->back();
    return model + "_" + version;
}

bool isIPad() { return platform::Device::model().rfind("iPad", 0) == 0; }

void resetDeviceTypeForTesting() { cachedDeviceType.store(-1); }

namespace {
[[maybe_unused]] const bool kUIDeviceVQFResetRegistered = platform::ResetRegistry::add(&resetDeviceTypeForTesting);
} // namespace
