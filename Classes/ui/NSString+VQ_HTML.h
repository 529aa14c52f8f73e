#pragma once

#include "platform/ui/AttributedString.h"
#include "platform/ui/Font.h"

#include <set>
#include <string>

// Server texts with a few inline tags ("b", "u", "sup", "big", "small", "font" with "color",
// "size" and "weight") as attributed text for a label whose own font is baseFont. Text outside
// every tag carries no attributes. Text that is not well-formed XML (an HTML-only entity, a bare
// "<" or "&", an unclosed tag) comes back whole, tags included, in the base font.
platform::AttributedString vq_attributedStringFromSimpleHTMLWithBaseFont(const std::string& text,
                                                                         const platform::FontPtr& baseFont);

// The tag names that carry attributes (compared exactly).
const std::set<std::string>& supportedTags();
