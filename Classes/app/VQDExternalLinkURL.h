#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

// The parts of a link that the link handlers decide on: scheme and host in lower case, the
// path, and the query's values percent-decoded (a repeated name keeps its first value).
struct VQDExternalLinkURL {
    std::string scheme;
    std::string host;
    std::string path;
    std::map<std::string, std::string> query;

    static std::optional<VQDExternalLinkURL> parse(std::string_view urlStr);
    std::optional<std::string> parameter(const std::string& name) const;
    bool isWeb() const { return scheme == "http" || scheme == "https"; }
    // The maker's public web site and its subdomains (not the API host).
    bool isMakerWebHost() const;
    bool isMakerAPIHost() const;
};
