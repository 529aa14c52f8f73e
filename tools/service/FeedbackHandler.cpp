/*
 * Accepts signed multipart feedback forms, stores them and gives whichever answer the options
 * select. handle() checks the method, the signature, the size and the form in that order, so an
 * unsigned request is refused before its body is read. One mutex guards the forms, the request
 * count, the options and the stop flag, and release() wakes requests held by the Stall answer.
 */
#include "tools/service/FeedbackHandler.h"

#include "tools/service/QuilloVoiceHandler.h"

#include <openssl/crypto.h>

#include <chrono>

namespace service {

namespace {

std::string feedbackParameter(const std::string& header, const std::string& name) {
    const std::string key = name + "=\"";
    for (std::size_t at = header.find(key); at != std::string::npos; at = header.find(key, at + 1)) {
        // The key for "name" also matches inside "filename=", so a match counts only at the start
        // or after a space or semicolon. In a header holding just filename="a.txt", asking for
        // "name" gives an empty string.
        if (at > 0 && header[at - 1] != ' ' && header[at - 1] != ';') continue;
        const auto start = at + key.size();
        const auto end = header.find('"', start);
        if (end == std::string::npos) return {};
        return header.substr(start, end - start);
    }
    return {};
}

} // namespace

std::optional<FeedbackForm> FeedbackHandler::parseForm(const std::string& body, const std::string& boundary) {
    // With an empty boundary the delimiter would be a bare "--", which ordinary content may
    // contain.
    if (boundary.empty()) return std::nullopt;
    const std::string delimiter = "--" + boundary;
    // The body must open with a delimiter line, with no text before it. The one other accepted
    // form is a lone closing delimiter, which yields an empty form.
    if (body.compare(0, delimiter.size() + 2, delimiter + "\r\n") != 0 && body != delimiter + "--\r\n") return std::nullopt;
    FeedbackForm form;
    std::size_t at = 0;
    for (;;) {
        // At the top of each pass "at" stands on a delimiter. The closing one ends the parse, and
        // text after it is ignored.
        if (body.compare(at, delimiter.size() + 2, delimiter + "--") == 0) return form;
        if (body.compare(at, delimiter.size() + 2, delimiter + "\r\n") != 0) return std::nullopt;
        const auto headStart = at + delimiter.size() + 2;
        const auto headEnd = body.find("\r\n\r\n", headStart);
        if (headEnd == std::string::npos) return std::nullopt;
        const std::string head = body.substr(headStart, headEnd - headStart);
        const auto contentStart = headEnd + 4;
        // A delimiter line is the boundary followed by CRLF or by the closing "--".
        auto next = body.find("\r\n" + delimiter, contentStart);
        // With boundary "B", a content line starting "--Bx" is no delimiter, so the search moves
        // on and the line stays in the content.
        while (next != std::string::npos) {
            const auto after = next + 2 + delimiter.size();
            if (body.compare(after, 2, "\r\n") == 0 || body.compare(after, 2, "--") == 0) break;
            next = body.find("\r\n" + delimiter, next + 1);
        }
        if (next == std::string::npos) return std::nullopt;
        const std::string content = body.substr(contentStart, next - contentStart);
        const std::string name = feedbackParameter(head, "name");
        const std::string filename = feedbackParameter(head, "filename");
        // A part without a filename, or with an empty one, becomes a field. A repeated field name
        // keeps the last value, while files are all kept in order.
        if (!filename.empty())
            form.files.emplace_back(filename, content);
        else
            form.fields[name] = content;
        // Skips the CRLF that belongs to the delimiter and not to the content. For
        // "--B\r\nH\r\n\r\nhi\r\n--B--\r\n" the content runs from 10 to 12, and "at" becomes 14,
        // the start of "--B--".
        at = next + 2;
    }
}

// Splits the client header as ID, timestamp and signature at its first two semicolons, then
// recomputes the signature over the request authentication header followed by the timestamp. The
// caller must hold mutex_, since options_ is read here; knownClientKey therefore runs under the
// lock and must not call a method of this handler that takes it. userID is written only on
// success.
bool FeedbackHandler::signedByClient(const ServiceRequest& request, std::string& userID) const {
    const auto client = request.headers.get("Quillo-Client-Authentication");
    const auto requestAuthentication = request.headers.get("Quillo-Request-Authentication");
    if (!client || !requestAuthentication) return false;
    const std::string value = *client;
    const auto first = value.find(';');
    const auto second = first == std::string::npos ? std::string::npos : value.find(';', first + 1);
    if (second == std::string::npos) return false;
    const std::string id = value.substr(0, first);
    std::optional<std::string> key;
    // The configured client takes precedence over the lookup. An unknown ID or an empty key is
    // refused below.
    if (!options_.clientID.empty() && id == options_.clientID)
        key = options_.clientKey;
    else if (options_.knownClientKey)
        key = options_.knownClientKey(id);
    if (!key || key->empty()) return false;
    const std::string timestamp = value.substr(first + 1, second - first - 1);
    const auto expected = QuilloVoiceHandler::signatureFor(*key, *requestAuthentication + timestamp);
    const std::string given = value.substr(second + 1);
    // CRYPTO_memcmp reads the same number of bytes from both sides, so the sizes must match first.
    // Its running time does not depend on where the bytes differ.
    if (!expected || expected->size() != given.size() || CRYPTO_memcmp(expected->data(), given.data(), given.size()) != 0)
        return false;
    // Without a semicolon, find() gives npos and the whole header value becomes the user ID.
    userID = requestAuthentication->substr(0, requestAuthentication->find(';'));
    return true;
}

void FeedbackHandler::handle(ServiceExchange& exchange) {
    const auto& request = exchange.request();
    {
        std::lock_guard lock(mutex_);
        // Counted before any check, so refused requests are included.
        ++requests_;
    }
    if (request.method != "POST") return exchange.respond(405, "application/json", asBytes(R"({"success":false})"));
    std::string userID;
    bool signedRequest = false;
    {
        // The lock ends before the body is read, so a slow upload does not hold up other requests.
        std::lock_guard lock(mutex_);
        signedRequest = signedByClient(request, userID);
    }
    if (!signedRequest) return exchange.respond(401, "application/json", asBytes(R"({"success":false})"));
    std::string body;
    auto read = exchange.readBody([&](std::span<const std::uint8_t> bytes) -> platform::Status {
        if (body.size() + bytes.size() > kMaxBody)
            return platform::Status(platform::Error{"FeedbackHandler", 413, "form too large", {}});
        body.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return {};
    });
    if (!read) return exchange.respond(413, "application/json", asBytes(R"({"success":false})"));
    const std::string type = request.headers.get("Content-Type").value_or("");
    const auto marker = type.find("boundary=");
    auto form = marker == std::string::npos ? std::nullopt : parseForm(body, type.substr(marker + 9));
    if (!form) return exchange.respond(400, "application/json", asBytes(R"({"success":false})"));
    form->userID = userID;
    FeedbackAnswer answer;
    {
        std::unique_lock lock(mutex_);
        // Stored before the answer is chosen, so a form is listed even when the client is told it
        // failed.
        forms_.push_back(*form);
        answer = options_.answer;
        if (answer == FeedbackAnswer::Stall) {
            // Waiting gives up the lock, so other requests and release() can proceed. The
            // predicate ignores spurious wakeups and ends the wait at once if release() came
            // first. Either way no response is sent from here.
            released_.wait_for(lock, std::chrono::seconds(options_.stallSeconds), [this] { return stopping_; });
            return;
        }
    }
    switch (answer) {
    case FeedbackAnswer::Success: return exchange.respond(200, "application/json", asBytes(R"({"success": true})"));
    case FeedbackAnswer::Failure: return exchange.respond(200, "application/json", asBytes(R"({"success": false})"));
    case FeedbackAnswer::StringTrue: return exchange.respond(200, "application/json", asBytes(R"({"success": "true"})"));
    case FeedbackAnswer::EmptyObject: return exchange.respond(200, "application/json", asBytes("{}"));
    case FeedbackAnswer::Created: return exchange.respond(201, "application/json", asBytes(R"({"success": true})"));
    case FeedbackAnswer::Empty: return exchange.respond(200, "application/json", asBytes(""));
    case FeedbackAnswer::NotJSON: return exchange.respond(200, "text/html", asBytes("<html>thanks</html>"));
    default: return exchange.respond(500, "application/json", asBytes(R"({"success": false})"));
    }
}

std::vector<FeedbackForm> FeedbackHandler::forms() const {
    std::lock_guard lock(mutex_);
    return forms_;
}

std::size_t FeedbackHandler::requestCount() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void FeedbackHandler::setAnswer(FeedbackAnswer answer) {
    std::lock_guard lock(mutex_);
    options_.answer = answer;
}

void FeedbackHandler::release() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock so that a request between testing the flag and going to sleep cannot
        // miss the notification.
        stopping_ = true;
    }
    released_.notify_all();
}

} // namespace service
