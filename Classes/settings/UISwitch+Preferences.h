#pragma once

#include "platform/ui/Switch.h"

#include <memory>

// A new switch of zero frame in the application's tint, on and off.
std::shared_ptr<platform::Switch> preferenceSwitch();
