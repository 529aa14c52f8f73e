#pragma once

#include "platform/ui/BasicAnimation.h"

#include <string>

namespace platform {

// How far an animation has come at a share of its duration: the platform's cubic timing curves.
double timingCurveProgress(TimingFunction function, double fraction);
// The same by the names layer animations carry ("linear", "easeIn", "easeOut", "easeInEaseOut",
// anything else the default curve).
double timingCurveProgress(const std::string& function, double fraction);

} // namespace platform
