#pragma once

#include "platform/foundation/Value.h"

#include <string>

namespace platform {

class ApplicationHost;

enum class ApplicationState { Active = 0, Inactive = 1, Background = 2 };

// The platform's notifications of the application's life cycle, posted by the host (no object)
// right after the delegate has been told.
inline constexpr const char* UIApplicationDidFinishLaunchingNotification = "UIApplicationDidFinishLaunchingNotification";
inline constexpr const char* UIApplicationDidBecomeActiveNotification = "UIApplicationDidBecomeActiveNotification";
inline constexpr const char* UIApplicationWillResignActiveNotification = "UIApplicationWillResignActiveNotification";
inline constexpr const char* UIApplicationDidEnterBackgroundNotification = "UIApplicationDidEnterBackgroundNotification";
inline constexpr const char* UIApplicationWillEnterForegroundNotification = "UIApplicationWillEnterForegroundNotification";
inline constexpr const char* UIApplicationWillTerminateNotification = "UIApplicationWillTerminateNotification";
// Opens the application's page of the system settings.
inline constexpr const char* UIApplicationOpenSettingsURLString = "app-settings:";

// What the application's delegate hears of its life cycle, always on the main thread.
class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;

    // False refuses the launch.
    virtual bool didFinishLaunchingWithOptions(ApplicationHost& application, const Dictionary& options) { return true; }
    virtual void didBecomeActive(ApplicationHost& application) {}
    virtual void willResignActive(ApplicationHost& application) {}
    virtual void didEnterBackground(ApplicationHost& application) {}
    virtual void willEnterForeground(ApplicationHost& application) {}
    virtual void willTerminate(ApplicationHost& application) {}
    // Another application asked this one to open a URL of its schemes; false declines it.
    virtual bool openURL(ApplicationHost& application, const std::string& url) { return false; }
};

} // namespace platform
