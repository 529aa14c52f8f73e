/*
 * Gives the coach marks their default look by fetching fonts and colours from the appearance
 * tables through two file-local helpers.
 */
#include "Classes/playerscreens/mini/VQUFloatyPlayerTutorialConfiguration.h"

#include "Classes/ui/VQUIAppearanceColorCache.h"
#include "Classes/ui/VQUIAppearanceFontColorClass.h"

namespace {

using Face = VQUIAppearanceFontColorClass::FontClass;
using SizeClass = VQUIAppearanceFontColorClass::FontSizeClass;

// The table is asked with plain numbers; the typed parameters here make swapping face and size a
// compile error.
platform::FontPtr tutorialFont(Face face, SizeClass size) { return VQUIAppearanceFontColorClass::font(long(face), long(size)); }
platform::ColorPtr tutorialColor(const char* hex) { return appearanceColorCache()->colorWithRGBAHex(hex); }

} // namespace

// additionalCallouts is not listed, so it starts empty and no further callouts exist until someone
// adds them.
VQUFloatyPlayerTutorialConfiguration::VQUFloatyPlayerTutorialConfiguration()
    : strokeColor(tutorialColor("fb6134")), newFeatureFont(tutorialFont(Face::HelveticaNeueMedium, SizeClass::Size22)),
      newFeatureColor(tutorialColor("ffffff")), bodyFont(tutorialFont(Face::HelveticaNeueLight, SizeClass::Size16)),
      bodyColor(tutorialColor("ffffff")), ctaFont(tutorialFont(Face::HelveticaNeueMedium, SizeClass::Size16)),
      ctaColor(tutorialColor("fb6134")), subtitleFont(tutorialFont(Face::HelveticaNeueLight, SizeClass::Size16)),
      subtitleColor(tutorialColor("ffffff")) {}
