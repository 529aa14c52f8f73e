/*
 * Parses a request line into its method, path and decoded query parameters. fromHead() cuts the
 * target at '?', '&' and '=' and runs percentDecode() on each name and value, while the path stays
 * as sent. parameter() then looks up what that parsing stored.
 */
#include "tools/service/ServiceRequest.h"

namespace service {

namespace {
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
} // namespace

std::string percentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 && hexDigit(text[i + 2]) >= 0) {
            out += static_cast<char>(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]));
            i += 2;
        } else {
            // A '%' without two hex digits behind it is kept as it stands: "%2G" stays "%2G",
            // while "%41" becomes "A".
            out += text[i];
        }
    }
    return out;
}

std::optional<std::string> ServiceRequest::parameter(const std::string& name) const {
    const auto it = query.find(name);
    // Absent and empty differ: "?a" and "?a=" both store an empty string for a, and nullopt means
    // the name never came.
    if (it == query.end()) return std::nullopt;
    return it->second;
}

std::optional<ServiceRequest> ServiceRequest::fromHead(const std::string& requestLine, streamwire::HeaderList headers) {
    const auto first = requestLine.find(' ');
    // Without a first space this searches from npos and finds nothing, so the check below refuses
    // the line.
    const auto second = requestLine.find(' ', first == std::string::npos ? first : first + 1);
    if (first == std::string::npos || second == std::string::npos || requestLine.compare(second + 1, 7, "HTTP/1.") != 0)
        return std::nullopt;
    ServiceRequest request;
    request.method = requestLine.substr(0, first);
    request.target = requestLine.substr(first + 1, second - first - 1);
    if (request.method.empty() || request.target.empty() || request.target.front() != '/') return std::nullopt;
    const auto question = request.target.find('?');
    request.path = request.target.substr(0, question);
    if (question != std::string::npos) {
        std::string_view rest = std::string_view(request.target).substr(question + 1);
        while (!rest.empty()) {
            const auto amp = rest.find('&');
            const auto pair = rest.substr(0, amp);
            const auto eq = pair.find('=');
            // Decoding only after the cuts keeps an encoded "%26" or "%3D" inside its name or
            // value.
            auto name = percentDecode(pair.substr(0, eq));
            auto value = eq == std::string_view::npos ? std::string() : percentDecode(pair.substr(eq + 1));
            // emplace leaves an existing entry alone, so "a=1&a=2" stores 1.
            if (!name.empty()) request.query.emplace(std::move(name), std::move(value));
            if (amp == std::string_view::npos) break;
            rest.remove_prefix(amp + 1);
        }
    }
    request.headers = std::move(headers);
    return request;
}

} // namespace service
