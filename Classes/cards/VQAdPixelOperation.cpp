/*
 * Sends the request for one pixel URL and holds the operation's thread until it is over. main()
 * lets webHost() turn away unsuitable URLs, picks the User-Agent by host, starts an asynchronous
 * request and waits on a semaphore that the completion signals. Because the thread is held, the
 * operation lasts as long as its request, and a queue's concurrency limit therefore counts
 * requests in flight.
 */
#include "Classes/cards/VQAdPixelOperation.h"

#include "Classes/net/PeravoGrabber.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/net/URLConnection.h"
#include "platform/net/URLRequest.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>

namespace {
constexpr std::array<const char*, 2> kAdPixelMakerDomains = {"varnello.com", "varnello.net"};
}

std::optional<std::string> VQAdPixelOperation::webHost(const std::string& url) {
    const auto schemeEnd = url.find("://");
    if (schemeEnd == std::string::npos) return std::nullopt;
    std::string scheme = url.substr(0, schemeEnd);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (scheme != "http" && scheme != "https") return std::nullopt;
    // With no path, query or fragment the search gives npos; the length is then still larger than
    // the rest, and substr stops at the end of the text.
    std::string authority = url.substr(schemeEnd + 3, url.find_first_of("/?#", schemeEnd + 3) - (schemeEnd + 3));
    if (auto at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
    if (auto colon = authority.find(':'); colon != std::string::npos) authority.erase(colon);
    std::transform(authority.begin(), authority.end(), authority.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (authority.empty()) return std::nullopt;
    return authority;
}

bool VQAdPixelOperation::isMakerHost(const std::string& host) {
    for (const char* domain : kAdPixelMakerDomains) {
        const std::string d = domain;
        if (host == d || (host.size() > d.size() && host.ends_with("." + d))) return true;
    }
    return false;
}

std::optional<std::string> VQAdPixelOperation::userAgentForURL(const std::string& url) {
    auto host = webHost(url);
    if (host && isMakerHost(*host)) return PeravoGrabber::defaultUserAgent();
    return std::nullopt;
}

void VQAdPixelOperation::main() {
    if (isCancelled() || !webHost(url_)) return;
    platform::URLRequest request(url_, platform::URLRequest::CachePolicy::ReloadIgnoringLocalCacheData, kTimeout);
    if (auto agent = userAgentForURL(url_)) request.setValueForHTTPHeaderField(*agent, "User-Agent");
    // Shared with the completion block, which may still run after the wait below has given up and
    // main() has returned.
    auto done = std::make_shared<platform::DispatchSemaphore>();
    auto connection = platform::URLConnection::sendAsynchronousRequest(
        std::move(request), platform::DispatchQueue::global(),
        [done](const platform::URLResponse&, const platform::Data&, const std::optional<platform::Error>&) { done->signal(); });
    if (!connection) return;
    // The connection's own time-out ends it; this wait only guards against a lost report.
    if (!done->wait(kTimeout + 5)) connection->cancel();
}
