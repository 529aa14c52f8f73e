#pragma once

#include "platform/ui/Color.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Colour strings: "ch,595959", "ch,737373D8", "ci,255,128,0", "mf,0.5", "in,card_background".
// The first character of the tag is the kind (c colour, m grey, i pattern image), the second
// the format (h hex, i integers /255, p percent, f fractions, n image name). Anything malformed
// gives no colour.

platform::ColorPtr vqf_colorFromString(std::optional<std::string_view> colorString);
// "#595959" or "595959": every "#" removed, then read as "ch,<text>".
platform::ColorPtr vqf_colorFromHexString(std::optional<std::string_view> hexString);

// The readers of each kind, given every component of the string (the tag included).
platform::ColorPtr rgbaColorFromStrings(const std::vector<std::string>& components, char format);
platform::ColorPtr monoColorFromStrings(const std::vector<std::string>& components, char format);
platform::ColorPtr imageColorFromStrings(const std::vector<std::string>& components, char format);

// True when the text, lower-cased, holds only "abcdef#0123456789".
bool properHexCharacters(std::string_view text);
// properHexCharacters and exactly 7 or 9 characters: a "#" (anywhere) and six or eight digits.
bool properHexString(std::string_view text);

std::string vqf_hexStringForClearColor();

// Equality after turning greys into RGB colours of the same level.
bool isEqualToColor(const platform::Color& color, const platform::Color& other);
