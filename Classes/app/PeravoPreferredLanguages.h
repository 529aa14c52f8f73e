#pragma once

#include <string>
#include <vector>

// The entry point's rewrite of the preferred languages: English speakers in the regions that
// write British English get British English first, Portuguese speakers in Portugal European
// Portuguese.
class PeravoPreferredLanguages {
public:
    // The list with the regional variant moved (or put) first; unchanged when no rule applies.
    static std::vector<std::string> rewritten(const std::vector<std::string>& languages, const std::string& region);
    // Rewrites the platform's list for the current locale's region.
    static void applyAtLaunch();
};
