#include "library/StreamWire/RequestHead.h"

#include "library/StreamWire/StreamWireError.h"

#include <cstring>

namespace streamwire {

namespace {
bool isTokenChar(unsigned char c) { return c > 32 && c < 127 && std::strchr("()<>@,;:\\\"/[]?={}", c) == nullptr; }

bool isToken(std::string_view text) {
    if (text.empty()) return false;
    for (unsigned char c : text)
        if (!isTokenChar(c)) return false;
    return true;
}

bool isFieldValue(std::string_view text) {
    for (unsigned char c : text)
        if ((c < 32 && c != '\t') || c == 127) return false;
    return true;
}
} // namespace

RequestHead RequestHead::chunkedPost(const EndpointUrl& url, const HeaderList& extraHeaders) {
    RequestHead head("POST", url.target());
    auto& h = head.headers_;
    // The port goes in unless it is the scheme's own: a server may route or check on it.
    std::string host = url.host.find(':') != std::string::npos ? "[" + url.host + "]" : url.host;
    if (url.port != (url.secure ? 443 : 80)) host += ":" + std::to_string(url.port);
    h.set("Host", host);
    h.set("Transfer-Encoding", "chunked");
    h.set("Accept-Encoding", "identity, gzip");
    h.set("Connection", "close");
    for (const auto& [name, value] : extraHeaders.fields()) h.set(name, value);
    h.set("Transfer-Encoding", "chunked");
    h.remove("Content-Length");
    return head;
}

platform::Result<std::string> RequestHead::serialize() const {
    if (!isToken(method_)) return wireError(WireErrorCode::InvalidRequest, "bad method");
    for (unsigned char c : target_)
        if (c <= 32 || c == 127) return wireError(WireErrorCode::InvalidRequest, "bad request target");
    std::string out;
    out.reserve(256);
    out += method_ + " " + target_ + " HTTP/1.1\r\n";
    for (const auto& [name, value] : headers_.fields()) {
        if (!isToken(name) || !isFieldValue(value)) return wireError(WireErrorCode::InvalidRequest, "bad header field " + name);
        out += name + ": " + value + "\r\n";
    }
    out += "\r\n";
    return out;
}

} // namespace streamwire
