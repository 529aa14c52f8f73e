#pragma once

#include <cstring>
#include <string>
#include <string_view>

namespace platform {

// An attribute value as libxml2 hands it over without entity replacement: an ampersand, a
// namespace declaration's included, arrives as "&#38;" (a literal one cannot occur there), so that
// is the one sequence to turn back. Written over the string's own characters when they are no
// fewer: an element repeating an earlier one's names mostly repeats the lengths of their values
// too, and assign() and append() take the library's general paths, overlaps and all.
inline void assignXMLAttributeValue(std::string& value, std::string_view raw) {
    const bool escaped = !raw.empty() && std::memchr(raw.data(), '&', raw.size());
    if (!escaped && raw.size() <= value.size()) {
        value.resize(raw.size());
        if (!raw.empty()) std::memcpy(value.data(), raw.data(), raw.size());
        return;
    }
    value.clear();
    if (!escaped) {
        value.append(raw.data(), raw.size());
        return;
    }
    constexpr std::string_view kEscaped = "&#38;";
    std::size_t from = 0;
    for (std::size_t at; (at = raw.find(kEscaped, from)) != std::string_view::npos; from = at + kEscaped.size()) {
        value.append(raw.substr(from, at - from));
        value += '&';
    }
    value.append(raw.substr(from));
}

} // namespace platform
