#pragma once

#include <optional>
#include <string>

// The one owner of the maker's server addresses: the search host (recognition), the secure API
// host, the data host (user data and sync) and the static host (images), and the API's base
// URLs. A run may point all of them at one local service ("host:port"); that choice lasts for
// the process and is never stored. Stored settings may still name other API base URLs.
class VQServerHosts {
public:
    // Scheme, host and port of the API; unset or empty, the API host on the standard port.
    static constexpr const char* kAPIBaseURLKey = "api_base_url";
    // The secure API's URL up to its query; unset, the API base URL's "/v2/".
    static constexpr const char* kSecureAPIBaseURLKey = "secure_api_base_url";

    // The recognition service's host, with ":port" when a local service was chosen.
    static std::string searchHost();
    static std::string apiHost();
    static std::string dataHost();
    static std::string staticHost();
    // The API host's name alone, without a local service's port.
    static std::string apiHostName();

    // "https://<API host>:443" (a local service: "http://host:port"), or the stored setting;
    // never ends in "/".
    static std::string apiBaseURL();
    // The URL of one API method: the base URL, "/v2/?method=" and the method with its parameters.
    static std::string apiMethodURL(const std::string& methodAndParameters);
    static std::string secureAPIBaseURL();

    // The streaming service's authorisation page and Web API (settings, else the service's own
    // hosts; a local service stands in for both).
    static constexpr const char* kStreamingAuthorizeURLKey = "streaming_authorize_url";
    static constexpr const char* kStreamingWebAPIBaseURLKey = "streaming_web_api_base_url";
    static std::string streamingAuthorizeURL();
    static std::string streamingWebAPIBaseURL();
    // The second social network's API root (a setting, else the network's own host; a local
    // service stands in for it).
    static constexpr const char* kSocialNetworkAPIBaseURLKey = "social_network_api_base_url";
    static std::string socialNetworkAPIBaseURL();

    // The reverse geocoding service (a setting, else a local service; none: this machine has no
    // geocoding service, so searches and shares get no place name).
    static constexpr const char* kGeocoderBaseURLKey = "geocoder_base_url";
    static std::optional<std::string> geocoderBaseURL();

    // A page of the maker's web site the application opens (the privacy policy, the end-user
    // agreement): SITE_URL, or, with a local service, that service's copy, "/web/PAGE.html".
    static std::string makerWebPageURL(const std::string& siteURL, const std::string& page);

    // "host:port" with a host name or an IPv4 address and a port of 1 to 65535; none clears.
    // False (and nothing changes) when the text is not of that form.
    [[nodiscard]] static bool setServiceOverride(const std::optional<std::string>& hostAndPort);
    static std::optional<std::string> serviceOverride();
    static bool isValidHostAndPort(const std::string& text);

    static void resetForTesting();
};
