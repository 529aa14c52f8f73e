#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"

// Colours are immutable: every row's default shares one.
inline const platform::ColorPtr& defaultCardRowSeparatorColor() {
    static const platform::ColorPtr black = platform::Color::blackColor();
    return black;
}

// How the separator above a card row looks; a card delegate fills one per row.
struct VQUCardRowSeparatorConfiguration {
    unsigned long separatorStyle = 0; // 0 none, 1 single line
    platform::ColorPtr separatorColor = defaultCardRowSeparatorColor();
    platform::EdgeInsets separatorInset;
};
