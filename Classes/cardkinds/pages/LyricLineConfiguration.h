#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/TextLayout.h"

// The row styles of a lyrics view: a line without timing, the line being sung, the other lines.
enum VQULyricTextType : long { VQULyricTextTypeStatic = 0, VQULyricTextTypeLive = 1, VQULyricTextTypeNonlive = 2 };

// How a lyrics view draws its lines: the sung line (highlighted), the other synchronised lines
// and lines without timing, in portrait and landscape. Hosts adjust a copy and hand it over.
struct LyricLineConfiguration {
    LyricLineConfiguration();

    platform::FontPtr nonversefallTextFontPortrait;
    platform::FontPtr nonversefallTextFontLandscape;
    platform::ColorPtr nonVersefallTextColor;
    platform::FontPtr versefallTextFontPortrait;
    platform::FontPtr versefallTextFontLandscape;
    platform::ColorPtr versefallTextColor;
    platform::ColorPtr versefallTextBackgroundColor;
    platform::ColorPtr staticLyricsTextColor;
    platform::FontPtr staticLyricTextFontPortrait;
    platform::FontPtr staticLyricTextFontLandscape;
    // The text's inset inside its highlight; half of it spaces wrapped lines.
    double versefallTextHighlightPadding = 4.0;
    // The gap between rows (less twice the highlight padding).
    double lyricsTextPadding = 0.0;
    // Portrait rows only; landscape rows are centred.
    platform::TextAlignment lyricsTextAlignment = platform::TextAlignment::Left;

    // The font of a row of the style, portrait for orientation 0 and landscape otherwise.
    const platform::FontPtr& fontFor(VQULyricTextType type, long orientation) const;
    const platform::ColorPtr& textColorFor(VQULyricTextType type) const;
    // Clear for the rows that are not sung.
    platform::ColorPtr highlightColorFor(VQULyricTextType type) const;
};
