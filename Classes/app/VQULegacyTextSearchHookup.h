#pragma once

// Connects the text-search screen to the shell at launch: the main navigation controller, the
// suggestions request to the secure API host and its parser, the results page, the player
// coordinator's online video, and the own link "search_page" that opens the screen.
class VQULegacyTextSearchHookup {
public:
    static void install();
    // Where the results page finds the term as typed.
    static constexpr const char* kTextSearchTermKey = "textSearchTermKey";
};
