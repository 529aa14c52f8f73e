#pragma once

#include "platform/ui/MapGeometry.h"

#include <string>

// Whether a stored search's position is worth showing: any but exactly (0, 0), which is what an
// unknown position reads as.
bool isValidLocation(platform::LocationCoordinate2D coordinate);

// Links and art a server sends are followed only when they are web links (http or https).
bool isWebLinkString(const std::string& text);
