/*
 * Bundles the drawing settings of a lyrics view, each with a default, so that a view can start
 * from a plain value and have the whole set replaced at once.
 */
#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/TextLayout.h"

// How a lyrics view draws its lines: synchronised lines (the current one highlighted) and
// static lines, in portrait and landscape.
struct VQULyricLineConfiguration {
    platform::FontPtr nonversefallTextFontPortrait = platform::Font::systemFontOfSize(14);
    platform::FontPtr versefallTextFontPortrait = platform::Font::boldSystemFontOfSize(14);
    platform::FontPtr nonversefallTextFontLandscape = platform::Font::systemFontOfSize(18);
    platform::FontPtr versefallTextFontLandscape = platform::Font::boldSystemFontOfSize(18);
    // Portrait only: in landscape VQULyricsView gives its label nonversefallTextFontLandscape.
    platform::FontPtr staticLyricTextFontPortrait = platform::Font::systemFontOfSize(14);
    platform::ColorPtr nonVersefallTextColor = platform::Color::grayColor();
    platform::ColorPtr versefallTextColor = platform::Color::whiteColor();
    platform::ColorPtr versefallTextBackgroundColor = platform::Color::clearColor();
    platform::ColorPtr staticLyricsTextColor = platform::Color::lightGrayColor();
    double versefallTextHighlightPadding = 0;
    // Taken off both sides by VQULyricsView: with 6, a 300-point view leaves 288 for text.
    double lyricsTextPadding = 6;
    platform::TextAlignment lyricsTextAlignment = platform::TextAlignment::Left;
};
