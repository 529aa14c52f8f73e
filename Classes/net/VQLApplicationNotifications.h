#pragma once

// The application delegate's own re-broadcast of the life cycle. Each is posted on the main
// thread; the launch and foreground notifications carry the delegate as object.
inline constexpr const char* kVQLApplicationDidLaunchNotification = "kVQLApplicationDidLaunchNotification";
inline constexpr const char* kVQLApplicationWillEnterForegroundNotification = "kVQLApplicationWillEnterForegroundNotification";
inline constexpr const char* kVQLApplicationDidEnterBackgroundNotification = "kVQLApplicationDidEnterBackgroundNotification";
inline constexpr const char* kVQLApplicationDidBecomeActiveNotification = "kVQLApplicationDidBecomeActiveNotification";
inline constexpr const char* kVQLApplicationWillResignActiveNotification = "kVQLApplicationWillResignActiveNotification";
// The last of the life cycle: posted once the delegate has done its own work before the end.
inline constexpr const char* kVQLApplicationWillTerminateNotification = "kVQLApplicationWillTerminateNotification";

// Posted with no object when the application comes back after its background time-out while
// nothing plays; pending global tasks and overlays are dropped on it.
inline constexpr const char* kAppSessionTimedOutNotification = "AppSessionTimedOut";
