#pragma once

#include <optional>
#include <string>

namespace platform {

enum class UserInterfaceIdiom { Unspecified = -1, Phone = 0, Pad = 1, TV = 2, CarPlay = 3 };

// The device the application runs on. The machine identifier comes from uname(); the rest are
// the stand-in's defaults. Tests change any fact and call resetForTesting() afterwards.
class Device {
public:
    struct Facts {
        std::string model = "iPhone";                 // "iPhone", "iPad", "iPod touch"
        std::string name = "iPhone";                  // the user's name for the device: the host name
        std::optional<std::string> machineIdentifier; // absent when uname() fails
        UserInterfaceIdiom idiom = UserInterfaceIdiom::Phone;
        std::string systemName = "iOS";
        std::string systemVersion = "17.0";
        // Stable for the process unless a test sets them; absent when the platform gives none.
        std::optional<std::string> identifierForVendor;
        std::optional<std::string> advertisingIdentifier;
        bool advertisingTrackingEnabled = true;
    };

    static constexpr const char* kZeroIdentifier = "00000000-0000-0000-0000-000000000000";

    static Facts current();

    static std::string model() { return current().model; }
    static std::string name() { return current().name; }
    static std::optional<std::string> machineIdentifier() { return current().machineIdentifier; }
    static UserInterfaceIdiom userInterfaceIdiom() { return current().idiom; }
    static std::string systemName() { return current().systemName; }
    static std::string systemVersion() { return current().systemVersion; }
    static std::optional<std::string> identifierForVendor() { return current().identifierForVendor; }
    // The all-zero identifier when the user turned advertising tracking off, as the platform does.
    static std::optional<std::string> advertisingIdentifier();
    static bool isAdvertisingTrackingEnabled() { return current().advertisingTrackingEnabled; }

    static void setModel(std::string model);
    static void setMachineIdentifier(std::optional<std::string> identifier);
    static void setUserInterfaceIdiom(UserInterfaceIdiom idiom);
    static void setSystemVersion(std::string version);
    static void setIdentifierForVendor(std::optional<std::string> identifier);
    static void setAdvertisingIdentifier(std::optional<std::string> identifier);
    static void setAdvertisingTrackingEnabled(bool enabled);
    static void resetForTesting();
};

} // namespace platform
