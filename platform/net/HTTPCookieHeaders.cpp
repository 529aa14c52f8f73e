/*
 * Turns cookies into a "Cookie" request header and reads cookies out of "Set-Cookie" response
 * fields. Reading starts from defaults taken from the answer's host and path, then walks the
 * attributes, which override those defaults or cause the cookie to be dropped. It works on plain
 * values and keeps no state between calls.
 */
#include "platform/net/HTTPCookieHeaders.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace platform {

namespace {

// The unsigned char parameter matters: tolower is undefined for negative values, which bytes above
// 127 would be where char is signed.
std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// Returns a view into the caller's text, which must outlive the result.
std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// The directory of the request path, without its last slash: "/docs/page" gives "/docs", while
// "/page", an empty path or one not starting with a slash gives "/".
std::string defaultPath(const std::string& path) {
    const auto slash = path.rfind('/');
    if (path.empty() || path[0] != '/' || slash == 0 || slash == std::string::npos) return "/";
    return path.substr(0, slash);
}

} // namespace

std::map<std::string, std::string> requestHeaderFieldsWithCookies(const std::vector<HTTPCookie>& cookies) {
    std::string value;
    for (const auto& cookie : cookies) {
        // Two cookies a=1 and b=2 become "a=1; b=2".
        if (!value.empty()) value += "; ";
        value += cookie.name + "=" + cookie.value;
    }
    if (value.empty()) return {};
    return {{"Cookie", value}};
}

std::vector<HTTPCookie> cookiesWithResponseHeaderFields(const std::vector<std::pair<std::string, std::string>>& fields,
                                                        const std::string& host, const std::string& path) {
    std::vector<HTTPCookie> out;
    const std::string lowerHost = lower(host);
    for (const auto& [name, value] : fields) {
        if (lower(name) != "set-cookie") continue;
        std::string_view rest(value);
        const auto firstSemi = rest.find(';');
        const auto pair = trim(rest.substr(0, firstSemi));
        const auto equals = pair.find('=');
        // A field without an equals sign, or with nothing before it, sets no cookie. The split is
        // at the first equals sign, so "a=b=c" is named a and has the value "b=c".
        if (equals == std::string_view::npos || trim(pair.substr(0, equals)).empty()) continue;
        HTTPCookie cookie;
        cookie.name = std::string(trim(pair.substr(0, equals)));
        cookie.value = std::string(trim(pair.substr(equals + 1)));
        cookie.domain = lowerHost;
        cookie.path = defaultPath(path);
        bool keep = true;
        rest = firstSemi == std::string_view::npos ? std::string_view{} : rest.substr(firstSemi + 1);
        // Each turn cuts off the text up to the next semicolon. For "id=7; Path=/docs; Secure" the
        // turns see "Path=/docs", then "Secure", which has no equals sign and so is all key with
        // an empty value.
        while (!rest.empty()) {
            const auto semi = rest.find(';');
            const auto attribute = trim(rest.substr(0, semi));
            rest = semi == std::string_view::npos ? std::string_view{} : rest.substr(semi + 1);
            const auto eq = attribute.find('=');
            const std::string key = lower(trim(attribute.substr(0, eq)));
            const std::string_view attributeValue =
                eq == std::string_view::npos ? std::string_view{} : trim(attribute.substr(eq + 1));
            if (key == "domain" && !attributeValue.empty()) {
                std::string domain = lower(attributeValue);
                if (domain.front() == '.') domain.erase(0, 1);
                // The added dot makes the match fall on a label boundary: for the domain
                // example.com, shop.example.com is covered but badexample.com is not.
                const bool covers =
                    lowerHost == domain || (lowerHost.size() > domain.size() && lowerHost.ends_with("." + domain));
                if (!covers) keep = false;
                cookie.domain = domain;
                // Naming a domain opens the cookie to subdomains, even when it equals the host.
                cookie.hostOnly = false;
            } else if (key == "path" && attributeValue.starts_with("/")) {
                cookie.path = std::string(attributeValue);
            } else if (key == "secure") {
                cookie.secure = true;
            } else if (key == "httponly") {
                cookie.httpOnly = true;
            } else if (key == "max-age") {
                const std::string number(attributeValue);
                // A negative number or one made only of zeros means already expired, so "-1" and
                // "0" drop the cookie. "3600" keeps it, but the lifetime is not recorded.
                if (!number.empty() && (number[0] == '-' || number.find_first_not_of('0') == std::string::npos)) keep = false;
            }
        }
        if (keep) out.push_back(std::move(cookie));
    }
    return out;
}

} // namespace platform
