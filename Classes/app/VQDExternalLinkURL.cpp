/*
 * Splits a link's text into the parts the request classes compare, and tells the maker's hosts
 * from others. Text that is empty or has no scheme gives none, so callers must test the result
 * before reading it. Scheme and host are lowered here once, which lets later comparisons be plain
 * equality.
 */
#include "Classes/app/VQDExternalLinkURL.h"

#include "Classes/net/PeravoGrabber.h"
#include "Classes/net/VQServerHosts.h"
#include "library/VQFoundation/VQFURLBuilder.h"

#include <algorithm>
#include <cctype>

namespace {

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

bool endsWith(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

constexpr std::string_view kMakerDomain = "varnello.net";

} // namespace

std::optional<VQDExternalLinkURL> VQDExternalLinkURL::parse(std::string_view urlStr) {
    if (urlStr.empty()) return std::nullopt;
    VQFURLBuilder builder{std::string(urlStr)};
    if (builder.scheme().empty()) return std::nullopt;
    VQDExternalLinkURL url;
    url.scheme = lowered(builder.scheme());
    url.host = lowered(builder.host());
    url.path = builder.path().value_or("");
    // A name without values is left out, so parameter() answers none for it.
    for (const auto& [name, values] : builder.queryValues())
        if (!values.empty()) url.query.emplace(name, values.front());
    return url;
}

std::optional<std::string> VQDExternalLinkURL::parameter(const std::string& name) const {
    auto it = query.find(name);
    if (it == query.end()) return std::nullopt;
    return it->second;
}

bool VQDExternalLinkURL::isMakerWebHost() const {
    // Tested first, so the service domain stays out even where it would match the suffix below.
    if (host == PeravoGrabber::kServiceDomain) return false;
    return host == kMakerDomain || endsWith(host, "." + std::string(kMakerDomain));
}

// A chosen local service stands in for the API host too.
bool VQDExternalLinkURL::isMakerAPIHost() const {
    return host == PeravoGrabber::kServiceDomain || (VQServerHosts::serviceOverride() && host == VQServerHosts::apiHostName());
}
