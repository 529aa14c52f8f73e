/*
 * Splits a URL from the outside in, using views into the given text: scheme, fragment, authority,
 * then user part, host and port, and last path and query. A part that breaks a rule ends parse()
 * with an InvalidRequest error that says why. target() joins path and query again for the request
 * line.
 */
#include "library/StreamWire/EndpointUrl.h"

#include "library/StreamWire/HeaderList.h"
#include "library/StreamWire/StreamWireError.h"

namespace streamwire {

// "/a?" parses to an empty query and so goes out as "/a".
std::string EndpointUrl::target() const { return query.empty() ? path : path + "?" + query; }

platform::Result<EndpointUrl> EndpointUrl::parse(const std::string& text) {
    const auto invalid = [&](const char* why) { return wireError(WireErrorCode::InvalidRequest, why); };
    // Taken as unsigned, bytes from 128 up pass; as a signed char they would be negative and
    // refused along with the control characters.
    for (unsigned char c : text)
        if (c <= 32 || c == 127) return invalid("URL holds a space or control character");

    const auto schemeEnd = text.find("://");
    if (schemeEnd == std::string::npos) return invalid("URL has no scheme");
    const std::string_view scheme(text.data(), schemeEnd);
    EndpointUrl url;
    if (equalsIgnoringCase(scheme, "https"))
        url.secure = true;
    else if (!equalsIgnoringCase(scheme, "http"))
        return invalid("URL scheme is neither http nor https");

    std::string_view rest(text);
    rest.remove_prefix(schemeEnd + 3);
    if (const auto hash = rest.find('#'); hash != std::string_view::npos) rest = rest.substr(0, hash);
    const auto authorityEnd = rest.find_first_of("/?");
    std::string_view authority = rest.substr(0, authorityEnd);
    std::string_view pathAndQuery = authorityEnd == std::string_view::npos ? std::string_view() : rest.substr(authorityEnd);
    if (const auto at = authority.rfind('@'); at != std::string_view::npos)
        authority.remove_prefix(at + 1); // credentials never go on the wire

    std::string_view portText;
    if (!authority.empty() && authority.front() == '[') {
        const auto close = authority.find(']');
        if (close == std::string_view::npos) return invalid("unterminated IPv6 literal");
        url.host = std::string(authority.substr(1, close - 1));
        const auto after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') return invalid("junk after IPv6 literal");
            portText = after.substr(1);
        }
    } else {
        // Without a colon, substr(0, npos) takes the whole authority. "a:b:80" splits at the last
        // colon into host "a:b", which the check below refuses.
        const auto colon = authority.rfind(':');
        url.host = std::string(authority.substr(0, colon));
        if (colon != std::string_view::npos) portText = authority.substr(colon + 1);
    }
    // A host that is not empty also proves that authority is not empty, which front() below needs.
    if (url.host.empty()) return invalid("URL has no host");
    // Brackets belong around an IPv6 literal only, and a colon inside one: anything else would
    // read back as another host, or another port, once written into the Host field.
    const bool literal = authority.front() == '[';
    if (url.host.find_first_of("[]") != std::string::npos || (!literal && url.host.find(':') != std::string::npos) ||
        (literal && url.host.find(':') == std::string::npos))
        return invalid("URL host is malformed");
    url.port = url.secure ? 443 : 80;
    // "h:" has an empty port text and keeps the default; "h:+80" fails, as parseDecimal64 takes
    // digits only.
    if (!portText.empty()) {
        const auto port = parseDecimal64(portText);
        if (!port || *port == 0 || *port > 65535) return invalid("URL port out of range");
        url.port = static_cast<std::uint16_t>(*port);
    }

    const auto question = pathAndQuery.find('?');
    url.path = std::string(pathAndQuery.substr(0, question));
    if (question != std::string_view::npos) url.query = std::string(pathAndQuery.substr(question + 1));
    if (url.path.empty()) url.path.push_back('/');
    return url;
}

} // namespace streamwire
