/*
 * Keeps a request's headers and body consistent: header names match in any case, and a request has
 * a body or a body stream, not both.
 */
#include "platform/net/URLRequest.h"

#include <algorithm>
#include <strings.h>

namespace platform {

namespace {

bool sameName(std::string_view a, std::string_view b) {
    // Sizes are compared first, because strncasecmp over a's length alone would read past a
    // shorter b or accept a mere prefix.
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

} // namespace

std::optional<std::string> URLRequest::valueForHTTPHeaderField(std::string_view name) const {
    for (auto& [key, value] : headers_)
        if (sameName(key, name)) return value;
    return std::nullopt;
}

void URLRequest::setValueForHTTPHeaderField(std::optional<std::string> value, std::string_view name) {
    auto it = std::find_if(headers_.begin(), headers_.end(), [&](auto& h) { return sameName(h.first, name); });
    if (!value) {
        if (it != headers_.end()) headers_.erase(it);
        return;
    }
    // A replaced header keeps its place and the spelling it was first given.
    if (it != headers_.end())
        it->second = std::move(*value);
    else
        headers_.emplace_back(std::string(name), std::move(*value));
}

void URLRequest::addValueForHTTPHeaderField(const std::string& value, std::string_view name) {
    auto existing = valueForHTTPHeaderField(name);
    // Adding "b" to a header that holds "a" stores "a, b".
    setValueForHTTPHeaderField(existing ? *existing + ", " + value : value, name);
}

void URLRequest::setHTTPBody(std::optional<Data> body) {
    body_ = std::move(body);
    // Only a real body displaces the stream; clearing the body leaves a stream set earlier.
    if (body_) bodyStream_.reset();
}

void URLRequest::setHTTPBodyStream(std::shared_ptr<URLBodyStream> stream) {
    bodyStream_ = std::move(stream);
    if (bodyStream_) body_.reset();
}

} // namespace platform
