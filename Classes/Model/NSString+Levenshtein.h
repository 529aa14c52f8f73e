#pragma once

#include <optional>
#include <string>

// Edit distance between two names, in UTF-16 units after trimming and lower-casing: insertions,
// deletions, substitutions and swaps of neighbours each cost 1.
float levenshteinDistanceFromString(const std::string& a, const std::string& b);
// 1 - distance / the longer length (as given); 0 for no receiver.
float levenshteinAccuracyToString(const std::optional<std::string>& a, const std::string& b);

// Names longer than this many UTF-16 units are compared by their first units only: the table
// grows with the product of the lengths, and song titles are far shorter.
inline constexpr std::size_t kLevenshteinMaxLength = 1024;
