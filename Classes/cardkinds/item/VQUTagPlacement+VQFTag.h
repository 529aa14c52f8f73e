#pragma once

#include "Classes/ui/VQUTagPlacement.h"

#include <memory>

class VQFTag;

// The ribbon a server tag draws: its text in its text colour on its colour (a missing colour
// leaves black text on clear).
std::shared_ptr<VQUTagPlacement> tagPlacementFromTag(const VQFTag& tag);
