#pragma once

// Posted by the settings screens after they write user defaults, with no object and no user
// information: observers re-read the settings they care about.
inline constexpr const char* kVQPreferencesDidChangeNotification = "kVQPreferencesDidChangeNotification";

// User-defaults keys the settings screens write.
// "auto", "80" or "443": how the API client chooses its port.
inline constexpr const char* kVQShouldUsePortPreferenceKey = "should_use_port";
