#pragma once

#include <optional>
#include <string>
#include <vector>

// Word matching of server names against the names of device-library songs.

// The words of a name: the part before the first bracket (cut) or the bracketed text kept
// without brackets; "/", "," and "'" count as spaces; a leading "The " or "A " dropped; split at
// " & ", " and " and single spaces. Empty words stay.
std::vector<std::string> removeExtraWordsAndRemoveParantheticals(const std::string& name, bool cut);
// Whether the first occurrence of the word in the haystack, ignoring case, diacritics and width,
// stands on its own (no letter or digit next to it). An empty word is never found.
bool isSubsetOfString(const std::string& word, const std::string& haystack);
// Every word is in the haystack; true for no words.
bool isSubsetOfStrings(const std::string& haystack, const std::vector<std::string>& words);
// The song title with each piece of the title (split at space, "-" and "_") deleted once.
std::string stringByRemovingTitle(std::string songTitle, const std::string& title);
