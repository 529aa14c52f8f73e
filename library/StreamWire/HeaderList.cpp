/*
 * Keeps header fields in the order they were added, with names compared without regard to ASCII
 * case, and offers small text helpers for comparing, trimming and reading decimals. add() may
 * repeat a name, set() leaves a single field of that name, and get() answers with the one nearest
 * the end.
 */
#include "library/StreamWire/HeaderList.h"

#include <algorithm>

namespace streamwire {

namespace {
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
} // namespace

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lower(x) == lower(y); });
}

std::optional<std::uint64_t> parseDecimal64(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
        // Tested before multiplying, since the product could wrap. With value 1844674407370955161,
        // digit 5 gives the largest 64-bit number and passes; digit 6 lowers the limit to
        // 1844674407370955160 and is refused.
        if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

// The result points into the caller's text, which has to outlive it.
std::string_view trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

void HeaderList::add(std::string name, std::string value) { fields_.emplace_back(std::move(name), std::move(value)); }

void HeaderList::set(std::string name, std::string value) {
    auto first = std::find_if(fields_.begin(), fields_.end(), [&](const Field& f) { return equalsIgnoringCase(f.first, name); });
    if (first == fields_.end()) {
        add(std::move(name), std::move(value));
        return;
    }
    *first = Field(std::move(name), std::move(value));
    // Compares with first->first because name has been moved from by now. The first match keeps
    // its place in the list; later ones go.
    fields_.erase(
        std::remove_if(first + 1, fields_.end(), [&](const Field& f) { return equalsIgnoringCase(f.first, first->first); }),
        fields_.end());
}

void HeaderList::remove(std::string_view name) {
    fields_.erase(
        std::remove_if(fields_.begin(), fields_.end(), [&](const Field& f) { return equalsIgnoringCase(f.first, name); }),
        fields_.end());
}

std::optional<std::string> HeaderList::get(std::string_view name) const {
    for (auto it = fields_.rbegin(); it != fields_.rend(); ++it)
        if (equalsIgnoringCase(it->first, name)) return it->second;
    return std::nullopt;
}

bool HeaderList::hasToken(std::string_view name, std::string_view token) const {
    const auto value = get(name);
    if (!value) return false;
    std::string_view rest = *value;
    while (!rest.empty()) {
        const auto comma = rest.find(',');
        std::string_view item = trimmed(rest.substr(0, comma));
        // Parameters are cut off: "gzip;q=1, br" is compared as "gzip" and then as "br".
        if (const auto semi = item.find(';'); semi != std::string_view::npos) item = trimmed(item.substr(0, semi));
        if (equalsIgnoringCase(item, token)) return true;
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return false;
}

} // namespace streamwire
