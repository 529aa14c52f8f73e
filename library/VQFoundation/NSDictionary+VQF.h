#pragma once

#include "platform/foundation/Value.h"

#include <string>

// The map on one line for logs: "key:value" pairs joined by ",", strings and numbers only,
// each value escaped with urlFullEncode.
std::string loggingCompatibleString(const platform::Dictionary& dictionary);
