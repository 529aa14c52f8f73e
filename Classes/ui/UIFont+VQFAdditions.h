#pragma once

#include "platform/ui/Font.h"

// The font's ascender minus its cap height, in points: how far the top of a capital letter
// sits below the top of the line.
double vqf_gapBetweenTopOfCapAndAscender(const platform::Font& font);
