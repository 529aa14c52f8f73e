/*
 * Derives a vertical layout offset purely from the font's own metrics; no text is measured.
 */
#include "Classes/ui/UIFont+VQFAdditions.h"

double vqf_gapBetweenTopOfCapAndAscender(const platform::Font& font) { return font.ascender() - font.capHeight(); }
