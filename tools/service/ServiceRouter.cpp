/*
 * Hands a request to the first registered handler that claims it, and answers 404 with an XML
 * error document when none does. The text helpers escape strings for JSON and XML attributes.
 * readSmallBody() serves handlers that want a whole body in memory, and answers the client itself
 * when reading fails.
 */
#include "tools/service/ServiceRouter.h"

#include "tools/service/ServiceError.h"

#include <cstdio>

namespace service {

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    // The unsigned type matters: where char is signed, UTF-8 bytes from 0x80 up would compare
    // below 0x20 and be escaped. Here they pass through unchanged.
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string escapeAttribute(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\r': out += "&#13;"; break; // a parser would turn a bare one into a line feed
        default: out += c;
        }
    }
    return out;
}

std::string errorDocument(const std::string& text) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<corvane message_type=\"error\" message_persistence=\"always\" "
           "message_text=\"" +
           escapeAttribute(text) + "\"></corvane>\n";
}

void ServiceRouter::add(std::shared_ptr<ServiceHandler> handler) {
    std::lock_guard lock(mutex_);
    handlers_.push_back(std::move(handler));
}

void ServiceRouter::route(ServiceExchange& exchange) const {
    std::shared_ptr<ServiceHandler> chosen;
    {
        std::lock_guard lock(mutex_);
        // Handlers are asked in the order they were added, so an earlier match hides later ones.
        for (const auto& handler : handlers_) {
            if (handler->handles(exchange.request())) {
                chosen = handler;
                break;
            }
        }
    }
    if (chosen) {
        // Runs after the lock is released, so a long upload holds up neither add() nor other
        // requests; the shared_ptr keeps the handler alive meanwhile.
        chosen->handle(exchange);
        return;
    }
    const std::string body = errorDocument("Unknown method");
    exchange.respond(404, "text/xml; charset=utf-8", std::span(reinterpret_cast<const std::uint8_t*>(body.data()), body.size()));
}

std::optional<std::string> readSmallBody(ServiceExchange& exchange, std::size_t maxBytes, const char* what) {
    std::string body;
    auto read = exchange.readBody([&](std::span<const std::uint8_t> bytes) -> platform::Status {
        // Checked before appending: with maxBytes 100 and 90 bytes held, a piece of 20 is refused
        // whole.
        if (body.size() + bytes.size() > maxBytes)
            return platform::Status(platform::Error{what, 413, "Request body too large", {}});
        body.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return {};
    });
    if (read) return body;
    const std::string error = errorDocument(read.error().localizedDescription());
    // The sink's own error has what as its domain and so becomes 413; errors raised by readBody()
    // get their status from statusForBodyError(). So what must differ from kServiceErrorDomain,
    // whose mapping would turn code 413 into status 400.
    exchange.respond(read.error().domain == kServiceErrorDomain ? statusForBodyError(read.error()) : 413, kXmlContentType,
                     asBytes(error));
    // The exchange has been answered by now, so a caller that gets nullopt only has to return.
    return std::nullopt;
}

} // namespace service
