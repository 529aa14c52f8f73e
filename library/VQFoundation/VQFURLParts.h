#pragma once

#include <optional>
#include <string>
#include <string_view>

// A URL text split into its parts (RFC 3986, appendix B), each part as written. The URL
// utilities and the URL builder read URLs through it.
struct VQFURLParts {
    std::string scheme;
    std::optional<std::string> authority; // after "//", when the URL has one
    std::optional<std::string> user;
    std::optional<std::string> password;
    std::string host;
    std::optional<std::string> port; // as written
    std::string path;
    std::optional<std::string> query;
    std::optional<std::string> fragment;
    std::string resourceSpecifier; // everything after "scheme:"

    // Absent when the text is no URL: no scheme, or characters a URL may not hold.
    static std::optional<VQFURLParts> parse(std::string_view url);
    // Legal URL characters only, and every "%" starts an escape.
    static bool isWellFormed(std::string_view url);
};
