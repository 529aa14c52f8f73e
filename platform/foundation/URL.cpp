/*
 * Checks text character by character before wrapping it in a URL, and works the scheme out of the
 * kept text on each request.
 */
#include "platform/foundation/URL.h"

#include <cctype>
#include <cstring>

namespace platform {

std::optional<URL> URL::URLWithString(const std::string& text) {
    static constexpr const char* kAllowed = "-._~:/?#[]@!$&'()*+,;=";
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '%') {
            // Both digits must lie inside the text: "%4" ends too early (0 + 2 >= 2), while "%41"
            // passes.
            if (i + 2 >= text.size()) return std::nullopt;
            if (!std::isxdigit(static_cast<unsigned char>(text[i + 1])) ||
                !std::isxdigit(static_cast<unsigned char>(text[i + 2])))
                return std::nullopt;
            i += 2;
            continue;
        }
        if (c >= 0x80 || !(std::isalnum(c) || std::strchr(kAllowed, c))) return std::nullopt;
    }
    return URL(text);
}

std::string URL::scheme() const {
    const auto colon = text_.find(':');
    if (colon == 0 || colon == std::string::npos || !std::isalpha(static_cast<unsigned char>(text_[0]))) return {};
    std::string scheme;
    // A slash before the colon means no scheme, so "a/b:c" gives an empty string while "HTTP:x"
    // gives "http".
    for (std::size_t i = 0; i < colon; ++i) {
        const unsigned char c = static_cast<unsigned char>(text_[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return {};
        scheme += static_cast<char>(std::tolower(c));
    }
    return scheme;
}

} // namespace platform
