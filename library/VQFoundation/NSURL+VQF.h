#pragma once

#include <map>
#include <string>
#include <string_view>

// URL checks and query rewriting of the foundation library, on URL texts.

// A non-file scheme, "//" and more than five characters after "scheme:", and a host that is
// a name or exactly four numbers of at most 255.
bool isValidURL(std::string_view url);
// Host, written port, scheme and path all present.
bool isCompleteURL(std::string_view url);
bool isValidAndCompleteURL(std::string_view url);
// Items named in parameters take its value (the first of each name only); the other names are
// appended. The URL itself for an empty map.
std::string URLByAppendingModifyingQueryParameters(std::string_view url, const std::map<std::string, std::string>& parameters);
inline void logState(std::string_view) {}
inline void logStateWithMessage(std::string_view, std::string_view) {}
