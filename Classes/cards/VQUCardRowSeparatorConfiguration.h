#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"

// How the separator above a card row looks; a card delegate fills one per row.
struct VQUCardRowSeparatorConfiguration {
    unsigned long separatorStyle = 0; // 0 none, 1 single line
    platform::ColorPtr separatorColor = platform::Color::blackColor();
    platform::EdgeInsets separatorInset;
};
