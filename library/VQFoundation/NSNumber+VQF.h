#pragma once

#include "platform/foundation/Value.h"

#include <string>

// The number's unsigned 64-bit value in decimal ("%llu").
std::string unsignedLongLongString(const platform::Value& number);

// Identifiers of 0 are not valid.
bool isValidUUID(const platform::Value& number);
