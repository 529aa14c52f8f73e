// Feeds arbitrary text to the URL readers: the streamed uploads' endpoint parser and the
// service's query decoding. A URL that reads must give a head that serialises, and rebuilt from
// its parts must read back to the same parts.
#include "library/StreamWire/EndpointUrl.h"
#include "library/StreamWire/RequestHead.h"
#include "tools/service/ServiceRequest.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(bytes), size);
    (void)service::percentDecode(text);
    auto url = streamwire::EndpointUrl::parse(text);
    if (!url) return 0;
    if (url->path.empty() || url->port == 0) std::abort();
    if (!streamwire::RequestHead::chunkedPost(*url, {}).serialize()) std::abort();
    const std::string host = url->host.find(':') != std::string::npos ? "[" + url->host + "]" : url->host;
    auto again = streamwire::EndpointUrl::parse((url->secure ? "https://" : "http://") + host + ":" + std::to_string(url->port) +
                                                url->target());
    if (!again || again->host != url->host || again->port != url->port || again->target() != url->target() ||
        again->secure != url->secure)
        std::abort();
    return 0;
}
