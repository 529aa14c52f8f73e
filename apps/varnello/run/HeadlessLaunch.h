#pragma once

#include <string>

// Launches the application headless, lists its launch steps and stops it; the devices are
// sound device names ("default": the system's; empty: none).
int runHeadlessLaunch(const std::string& inputDevice, const std::string& outputDevice);
