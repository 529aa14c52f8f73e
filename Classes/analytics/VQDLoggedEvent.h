#pragma once

#include "Classes/analytics/VQDEventParameters.h"

#include <string>

// One logged event as the logger shares it, unchanged from then on, between the log store's
// queue and the in-app analytics service (which reads it only when its calls are read).
struct VQDLoggedEvent {
    std::string event, group;
    VQDEventParameters parameters;
};
