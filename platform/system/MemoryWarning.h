#pragma once

namespace platform {

// Posted on the default notification center when the system runs short of memory: caches that
// can rebuild their contents empty themselves.
inline constexpr const char* UIApplicationDidReceiveMemoryWarningNotification =
    "UIApplicationDidReceiveMemoryWarningNotification";

} // namespace platform
