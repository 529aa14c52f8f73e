#pragma once

#include "PlayerSDK/VQDPlayerItem.h"

#include <string>

// The ID rows log for a player item: a catalogue track's ID, a streaming track's URI, else empty.
std::string loggingID(const VQDPlayerItem& item);
