/*
 * Checks a URL text character by character, then cuts it up from both ends: the scheme off the
 * front, the fragment and the query off the back, then the authority off what remains, which
 * leaves the path. A failed check gives an absent result, not a partial one. The parts are copied
 * as written, so escapes stay undecoded.
 */
#include "library/VQFoundation/VQFURLParts.h"

#include <cctype>

namespace {

bool isHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

bool isSchemeChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.'; }

} // namespace

bool VQFURLParts::isWellFormed(std::string_view url) {
    static constexpr std::string_view kLegal = "-._~:/?#[]@!$&'()*+,;=";
    for (std::size_t i = 0; i < url.size(); ++i) {
        char c = url[i];
        if (c == '%') {
            // Both digits must lie inside the text: "%4" at the end fails because i + 2 reaches
            // the size, while "%41" passes and both digits are skipped.
            if (i + 2 >= url.size() || !isHex(url[i + 1]) || !isHex(url[i + 2])) return false;
            i += 2;
        } else if (!std::isalnum(static_cast<unsigned char>(c)) && kLegal.find(c) == std::string_view::npos) {
            return false;
        }
    }
    return true;
}

std::optional<VQFURLParts> VQFURLParts::parse(std::string_view url) {
    if (!isWellFormed(url)) return std::nullopt;
    std::size_t colon = url.find(':');
    // The npos test comes first, so url[0] is not read from an empty text.
    if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(url[0]))) return std::nullopt;
    for (std::size_t i = 0; i < colon; ++i)
        if (!isSchemeChar(url[i])) return std::nullopt;

    VQFURLParts parts;
    parts.scheme = std::string(url.substr(0, colon));
    std::string_view rest = url.substr(colon + 1);
    parts.resourceSpecifier = std::string(rest);

    // The fragment is cut before the query, since a "?" after "#" belongs to the fragment:
    // "a:b#c?d" has the fragment "c?d" and no query.
    if (auto hash = rest.find('#'); hash != std::string_view::npos) {
        parts.fragment = std::string(rest.substr(hash + 1));
        rest = rest.substr(0, hash);
    }
    if (auto question = rest.find('?'); question != std::string_view::npos) {
        parts.query = std::string(rest.substr(question + 1));
        rest = rest.substr(0, question);
    }
    if (rest.substr(0, 2) == "//") {
        rest.remove_prefix(2);
        std::size_t slash = rest.find('/');
        std::string_view authority = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
        parts.authority = std::string(authority);

        // The last "@" ends the user info, so "a@b@host" has the user "a@b".
        if (auto at = authority.rfind('@'); at != std::string_view::npos) {
            std::string_view userInfo = authority.substr(0, at);
            authority.remove_prefix(at + 1);
            auto separator = userInfo.find(':');
            parts.user = std::string(userInfo.substr(0, separator));
            if (separator != std::string_view::npos) parts.password = std::string(userInfo.substr(separator + 1));
        }
        std::size_t portColon = std::string_view::npos;
        // Colons inside the brackets belong to the host: "[::1]:80" gives the host "::1" and the
        // port "80".
        if (!authority.empty() && authority[0] == '[') { // [IPv6]
            auto close = authority.find(']');
            if (close == std::string_view::npos) return std::nullopt;
            parts.host = std::string(authority.substr(1, close - 1));
            if (close + 1 < authority.size()) {
                if (authority[close + 1] != ':') return std::nullopt;
                portColon = close + 1;
            }
        } else {
            portColon = authority.find(':');
            parts.host = std::string(authority.substr(0, portColon));
        }
        if (portColon != std::string_view::npos) {
            std::string_view port = authority.substr(portColon + 1);
            for (char c : port)
                if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
            // A bare colon, as in "host:", leaves the port absent.
            if (!port.empty()) parts.port = std::string(port);
        }
    }
    parts.path = std::string(rest);
    return parts;
}
