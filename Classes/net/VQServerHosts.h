#pragma once

#include <optional>
#include <string>

// The hosts of the maker's servers: the search host (recognition), the secure API host, the
// data host (user data and sync) and the static host (images). A run may point all of them at
// one local service ("host:port"); that choice lasts for the process and is never stored.
class VQServerHosts {
public:
    // The recognition service's host, with ":port" when a local service was chosen.
    static std::string searchHost();
    static std::string apiHost();
    static std::string dataHost();
    static std::string staticHost();

    // "host:port" with a host name or an IPv4 address and a port of 1 to 65535; none clears.
    // False (and nothing changes) when the text is not of that form.
    [[nodiscard]] static bool setServiceOverride(const std::optional<std::string>& hostAndPort);
    static std::optional<std::string> serviceOverride();
    static bool isValidHostAndPort(const std::string& text);

    static void resetForTesting();
};
