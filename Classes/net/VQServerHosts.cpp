/*
 * Works out the addresses of the servers the application talks to. Most base addresses take a
 * value stored in user defaults first, then the service override, then a built-in address; the
 * plain hosts and the maker's web pages look at the override alone. The override is one value for
 * the whole process, checked as host and port before it is set and guarded by a mutex. Addresses
 * are worked out afresh on each call, so a change shows at the next one.
 */
#include "Classes/net/VQServerHosts.h"

#include "Classes/net/PeravoGrabber.h"
#include "platform/foundation/ResetRegistry.h"
#include "platform/foundation/UserDefaults.h"

#include <cctype>
#include <mutex>

namespace {

std::mutex overrideMutex;
// Callers hold overrideMutex while they use the reference.
std::optional<std::string>& overrideSlot() {
    static std::optional<std::string> value;
    return value;
}

// The initialiser is there for its effect: it registers the reset during static initialisation.
[[maybe_unused]] const bool registered = platform::ResetRegistry::add(&VQServerHosts::resetForTesting);

// Every kind of host is the service domain until the servers say otherwise.
std::string hostOr(const char* fallback) {
    if (auto chosen = VQServerHosts::serviceOverride()) return *chosen;
    return fallback;
}

} // namespace

std::string VQServerHosts::searchHost() { return hostOr(PeravoGrabber::kServiceDomain); }
std::string VQServerHosts::apiHost() { return hostOr(PeravoGrabber::kServiceDomain); }
std::string VQServerHosts::dataHost() { return hostOr(PeravoGrabber::kServiceDomain); }
std::string VQServerHosts::staticHost() { return hostOr(PeravoGrabber::kServiceDomain); }

std::string VQServerHosts::apiHostName() {
    std::string host = apiHost();
    // "localhost:8080" gives "localhost"; without a colon rfind returns npos and the whole host is
    // kept.
    return host.substr(0, host.rfind(':'));
}

std::string VQServerHosts::apiBaseURL() {
    // An empty stored value counts as absent here, while the streaming, social network and
    // geocoder addresses return a stored value even when it is empty.
    std::string base = platform::UserDefaults::standardUserDefaults().stringForKey(kAPIBaseURLKey).value_or("");
    if (base.empty()) {
        // A local service names its port and speaks plain HTTP, as the search does.
        if (auto chosen = serviceOverride())
            base = "http://" + *chosen;
        else
            base = "https://" + apiHost() + ":443";
    }
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base;
}

std::string VQServerHosts::apiMethodURL(const std::string& methodAndParameters) {
    return apiBaseURL() + "/v2/?method=" + methodAndParameters;
}

std::string VQServerHosts::streamingAuthorizeURL() {
    if (auto stored = platform::UserDefaults::standardUserDefaults().stringForKey(kStreamingAuthorizeURLKey)) return *stored;
    if (auto chosen = serviceOverride()) return "http://" + *chosen + "/streaming/authorize";
    return "https://accounts.spotify.com/authorize";
}

std::string VQServerHosts::streamingWebAPIBaseURL() {
    if (auto stored = platform::UserDefaults::standardUserDefaults().stringForKey(kStreamingWebAPIBaseURLKey)) return *stored;
    if (auto chosen = serviceOverride()) return "http://" + *chosen;
    return "https://api.spotify.com";
}

std::string VQServerHosts::socialNetworkAPIBaseURL() {
    if (auto stored = platform::UserDefaults::standardUserDefaults().stringForKey(kSocialNetworkAPIBaseURLKey)) return *stored;
    if (auto chosen = serviceOverride()) return "http://" + *chosen;
    return "https://api.twitter.com";
}

// Has no built-in address: absent means neither a stored value nor an override exists, and the
// caller must handle that.
std::optional<std::string> VQServerHosts::geocoderBaseURL() {
    if (auto stored = platform::UserDefaults::standardUserDefaults().stringForKey(kGeocoderBaseURLKey)) return *stored;
    if (auto chosen = serviceOverride()) return "http://" + *chosen;
    return std::nullopt;
}

std::string VQServerHosts::makerWebPageURL(const std::string& siteURL, const std::string& page) {
    if (auto chosen = serviceOverride()) return "http://" + *chosen + "/web/" + page + ".html";
    return siteURL;
}

std::string VQServerHosts::secureAPIBaseURL() {
    // A stored address is used whole; "/v2/" is added only to the derived one.
    return platform::UserDefaults::standardUserDefaults().stringForKey(kSecureAPIBaseURLKey).value_or(apiBaseURL() + "/v2/");
}

bool VQServerHosts::isValidHostAndPort(const std::string& text) {
    const auto colon = text.rfind(':');
    // The last colon splits the text, so an earlier one falls into the host and is refused below.
    // At most five digits keep the port at 99999 or less, which cannot overflow.
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size() || text.size() - colon - 1 > 5) return false;
    for (std::size_t i = 0; i < colon; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (!std::isalnum(c) && c != '.' && c != '-') return false;
    }
    long port = 0;
    for (std::size_t i = colon + 1; i < text.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
        port = port * 10 + (text[i] - '0');
    }
    // "localhost:65536" passes the length test and is refused here, as is port 0.
    return port >= 1 && port <= 65535;
}

bool VQServerHosts::setServiceOverride(const std::optional<std::string>& hostAndPort) {
    // Refused text leaves the previous override in place; an absent value clears it.
    if (hostAndPort && !isValidHostAndPort(*hostAndPort)) return false;
    std::lock_guard lock(overrideMutex);
    overrideSlot() = hostAndPort;
    return true;
}

std::optional<std::string> VQServerHosts::serviceOverride() {
    std::lock_guard lock(overrideMutex);
    // Returned as a copy, so the caller can use it after the lock is released.
    return overrideSlot();
}

void VQServerHosts::resetForTesting() {
    std::lock_guard lock(overrideMutex);
    overrideSlot().reset();
}
