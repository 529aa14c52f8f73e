#pragma once

#include <string>
#include <string_view>

namespace platform {

// An attribute value as libxml2 hands it over without entity replacement: an ampersand, a
// namespace declaration's included, arrives as "&#38;" (a literal one cannot occur there), so that
// is the one sequence to turn back. Written into the string's own room when it fits: values are
// short, and assign() takes the general path of a replacement, overlaps and all.
inline void assignXMLAttributeValue(std::string& value, std::string_view raw) {
    value.clear();
    if (raw.find('&') == std::string_view::npos) {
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
