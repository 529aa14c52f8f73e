#include "Classes/net/VQDHTTPAPIResiliencePolicy.h"

#include "Classes/net/NSError+VQ.h"
#include "Classes/net/VQDHTTPDefaultResiliencePolicy.h"
#include "library/VQFoundation/VQFURLParts.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/net/URLError.h"

#include <cstdlib>

namespace {

// Where the port of a URL with an authority is written: [begin, end) after the host's ':'.
struct PortSpan {
    std::size_t hostEnd = std::string::npos; // where ":port" starts, or would be inserted
    std::size_t begin = std::string::npos;
    std::size_t end = std::string::npos;
};

std::optional<PortSpan> portSpan(const std::string& url) {
    auto separator = url.find("://");
    if (separator == std::string::npos) return std::nullopt;
    std::size_t start = separator + 3;
    std::size_t stop = url.find_first_of("/?#", start);
    if (stop == std::string::npos) stop = url.size();
    std::size_t hostStart = url.rfind('@', stop);
    hostStart = hostStart == std::string::npos || hostStart < start ? start : hostStart + 1;
    std::size_t colon = std::string::npos;
    if (hostStart < stop && url[hostStart] == '[') {
        auto bracket = url.find(']', hostStart);
        if (bracket != std::string::npos && bracket + 1 < stop && url[bracket + 1] == ':') colon = bracket + 1;
    } else {
        colon = url.find(':', hostStart);
        if (colon >= stop) colon = std::string::npos;
    }
    if (colon == std::string::npos) return PortSpan{stop, stop, stop};
    return PortSpan{colon, colon + 1, stop};
}

std::optional<long> portOfURL(const std::string& url) {
    auto span = portSpan(url);
    if (!span || span->begin == span->end) return std::nullopt;
    return std::strtol(url.substr(span->begin, span->end - span->begin).c_str(), nullptr, 10);
}

// Only the port changes: the rest of the URL (query order, items without values) stays as written.
std::string URLWithPort(const std::string& url, long port) {
    auto span = portSpan(url);
    if (!span) return url;
    return url.substr(0, span->hostEnd) + ":" + std::to_string(port) + url.substr(span->end);
}

} // namespace

std::optional<std::string> VQDHTTPAPIResiliencePolicy::portSettingNameForPortSetting(unsigned portSetting) {
    switch (portSetting) {
    case PortSettingAutomatic: return "Automatic";
    case PortSetting80: return "Port 80";
    case PortSetting443: return "Port 443";
    default: return std::nullopt;
    }
}

bool VQDHTTPAPIResiliencePolicy::canReplacePortInURL(const std::string& url) {
    if (!VQFURLParts::parse(url)) return false;
    auto port = portOfURL(url);
    return !port || *port == 0 || *port == 80 || *port == 443;
}

void VQDHTTPAPIResiliencePolicy::URLResponseFailed(const std::optional<std::string>& url, unsigned attempt, long statusCode,
                                                   const RetryAction& retryAction, const FailureAction& failureAction) {
    if (url && VQDHTTPDefaultResiliencePolicy::isRetryableStatusCode(statusCode))
        URLFailed(*url, attempt, retryAction, failureAction);
    else if (failureAction)
        failureAction(errorWithHTTPStatusCode(statusCode, url.value_or(std::string())));
}

void VQDHTTPAPIResiliencePolicy::URLDataFailed(const std::optional<std::string>& url, unsigned attempt,
                                               const platform::Error& error, const RetryAction& retryAction,
                                               const FailureAction& failureAction) {
    if (url && error.domain == platform::URLError::kDomain && VQDHTTPDefaultResiliencePolicy::isRetryableErrorCode(error.code) &&
        !platform::URLError::isRefusedOnLoopback(error))
        URLFailed(*url, attempt, retryAction, failureAction);
    else if (failureAction)
        failureAction(error);
}

void VQDHTTPAPIResiliencePolicy::URLFailed(const std::string& url, unsigned attempt, const RetryAction& retryAction,
                                           const FailureAction&) {
    if (!retryAction) return;
    if (portSetting_ != PortSettingAutomatic || !canReplacePortInURL(url))
        retryAction({url}, VQDHTTPDefaultResiliencePolicy::backoffSeconds(attempt - 1));
    else if (attempt == 1)
        retryAction({URLWithPort(url, 80), URLWithPort(url, 443)}, 0); // both ports at once
    else
        retryAction({URLWithPort(url, portNumberInUse_)}, VQDHTTPDefaultResiliencePolicy::backoffSeconds(attempt - 2));
}

void VQDHTTPAPIResiliencePolicy::URLResponseSucceeded(const std::optional<std::string>& url, unsigned attempt) {
    // The second attempt of the automatic setting is the two-port round: the port that answered wins.
    if (attempt != 2 || portSetting_ != PortSettingAutomatic || !url) return;
    auto port = portOfURL(*url);
    if (port && (*port == 80 || *port == 443)) setPortNumberInUse(static_cast<unsigned>(*port));
}

std::optional<std::string> VQDHTTPAPIResiliencePolicy::policyURLForURL(const std::optional<std::string>& url, unsigned) {
    if (!url) return std::nullopt;
    std::string result = *url;
    if (URLTokenMapping_ && !URLTokenMapping_->empty()) {
        for (const auto& [token, replacement] : *URLTokenMapping_) {
            if (token.empty() || result.find(token) == std::string::npos) continue;
            std::string replaced;
            std::size_t from = 0;
            for (auto at = result.find(token); at != std::string::npos; at = result.find(token, from)) {
                replaced += result.substr(from, at - from) + replacement;
                from = at + token.size();
            }
            result = replaced + result.substr(from);
            break; // only the first token found
        }
    }
    if (canReplacePortInURL(result)) result = URLWithPort(result, portNumberInUse_);
    return result;
}

void VQDHTTPAPIResiliencePolicy::setPortNumberInUse(unsigned port) {
    if (port == portNumberInUse_) return;
    portNumberInUse_ = port;
    notifyPortChange();
}

void VQDHTTPAPIResiliencePolicy::setPortSetting(unsigned portSetting) {
    if (portSetting == portSetting_) return;
    portSetting_ = portSetting;
    if (portSetting == PortSetting80)
        setPortNumberInUse(80);
    else if (portSetting == PortSetting443)
        setPortNumberInUse(443);
}

void VQDHTTPAPIResiliencePolicy::notifyPortChange() {
    platform::NotificationCenter::defaultCenter().post(
        kVQDHTTPAPIResiliencePolicyPortNumberInUseChangedNotifiction, this,
        {{kVQDHTTPAPIResiliencePolicyPortNumberInUseKey, platform::Value(portNumberInUse_)}});
}
