#pragma once

#include "library/StreamWire/EndpointUrl.h"
#include "library/StreamWire/HeaderList.h"
#include "platform/foundation/Result.h"

#include <string>

namespace streamwire {

// The request line and header fields written before a body.
class RequestHead {
public:
    RequestHead(std::string method, std::string target) : method_(std::move(method)), target_(std::move(target)) {}

    // "POST path?query HTTP/1.1" with Host, "Transfer-Encoding: chunked",
    // "Accept-Encoding: identity, gzip" and "Connection: close", then the caller's headers,
    // each replacing a default of the same name in any case. The body framing stays chunked
    // whatever the caller's headers say.
    static RequestHead chunkedPost(const EndpointUrl& url, const HeaderList& extraHeaders = {});

    HeaderList& headers() { return headers_; }
    const HeaderList& headers() const { return headers_; }
    const std::string& method() const { return method_; }
    const std::string& target() const { return target_; }

    // The head as bytes; fails when a name or value could split the head.
    platform::Result<std::string> serialize() const;

private:
    std::string method_;
    std::string target_;
    HeaderList headers_;
};

} // namespace streamwire
