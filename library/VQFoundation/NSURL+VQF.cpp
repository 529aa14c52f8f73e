#include "library/VQFoundation/NSURL+VQF.h"

#include "library/VQFoundation/NSString+VQF.h"
#include "library/VQFoundation/VQFURLParts.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

namespace {

std::string asciiLowercased(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

bool isDottedQuad(const std::string& host) {
    int parts = 0;
    std::size_t start = 0;
    while (true) {
        std::size_t dot = host.find('.', start);
        std::string part = host.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (part.empty() || part.size() > 3 || std::stoi(part) > 255) return false;
        ++parts;
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return parts == 4;
}

// What a query item may hold as it is; the rest, "&", "=", "+" and "#" included, is escaped.
std::string encodeQueryItemPart(std::string_view s) {
    static constexpr std::string_view kAllowed = "-._~!$'()*,;:@/?";
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        if (std::isalnum(c) || kAllowed.find(char(c)) != std::string_view::npos) {
            out += char(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

struct QueryItem {
    std::string name;
    std::optional<std::string> value;
};

} // namespace

bool isValidURL(std::string_view url) {
    auto parts = VQFURLParts::parse(url);
    if (!parts || parts->scheme.empty() || asciiLowercased(parts->scheme) == "file") return false;
    if (parts->resourceSpecifier.substr(0, 2) != "//" || parts->resourceSpecifier.size() <= 5) return false;
    const std::string& host = parts->host;
    bool onlyDigitsAndDots = std::all_of(host.begin(), host.end(), [](unsigned char c) { return std::isdigit(c) || c == '.'; });
    if (!onlyDigitsAndDots) return true;
    return isDottedQuad(host);
}

bool isCompleteURL(std::string_view url) {
    auto parts = VQFURLParts::parse(url);
    return parts && !parts->host.empty() && parts->port && !parts->scheme.empty() && !parts->path.empty();
}

bool isValidAndCompleteURL(std::string_view url) { return isValidURL(url) && isCompleteURL(url); }

std::string URLByAppendingModifyingQueryParameters(std::string_view url, const std::map<std::string, std::string>& parameters) {
    if (parameters.empty()) return std::string(url);
    auto parts = VQFURLParts::parse(url);
    if (!parts) return std::string(url);

    std::vector<QueryItem> items;
    if (parts->query) {
        std::size_t start = 0;
        while (start <= parts->query->size()) {
            std::size_t amp = parts->query->find('&', start);
            std::string piece = parts->query->substr(start, amp == std::string::npos ? std::string::npos : amp - start);
            auto eq = piece.find('=');
            QueryItem item{vqf_stringByRemovingPercentEncoding(piece.substr(0, eq)).value_or(piece.substr(0, eq)), {}};
            if (eq != std::string::npos)
                item.value = vqf_stringByRemovingPercentEncoding(piece.substr(eq + 1)).value_or(piece.substr(eq + 1));
            items.push_back(std::move(item));
            if (amp == std::string::npos) break;
            start = amp + 1;
        }
    }
    auto remaining = parameters;
    for (auto& item : items) {
        if (auto it = remaining.find(item.name); it != remaining.end()) {
            item.value = it->second;
            remaining.erase(it);
        }
    }
    for (const auto& [name, value] : remaining) items.push_back({name, value});

    std::string query;
    for (const auto& item : items) {
        if (!query.empty()) query += '&';
        query += encodeQueryItemPart(item.name);
        if (item.value) query += "=" + encodeQueryItemPart(*item.value);
    }
    std::string_view base = url.substr(0, std::min(url.find('?'), url.find('#')));
    std::string out(base);
    out += "?" + query;
    if (parts->fragment) out += "#" + *parts->fragment;
    return out;
}
