#pragma once

#include <string>
#include <vector>

namespace platform {

inline constexpr const char* UIAccessibilityScreenChangedNotification = "UIAccessibilityScreenChangedNotification";

// The screen reader: whether it runs (tests switch it) and the notifications posted to it.
class Accessibility {
public:
    static bool isVoiceOverRunning();
    static void setVoiceOverRunning(bool running);
    static void postNotification(const std::string& notification);
    // The notifications posted since the last reset, in order.
    static std::vector<std::string> postedNotifications();
    static void resetForTesting();
};

} // namespace platform
