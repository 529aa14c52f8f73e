/*
 * Runs one HTTP exchange on a libcurl easy handle and reports it to its sink. begin() configures
 * the handle and adds it to the network thread; libcurl then calls back into onHeaderLine(),
 * onBody() and onRead(), and complete() turns the final result into a finish, a failure or a
 * redirect. The callbacks stop a transfer by returning false after setting a flag, which
 * complete() reads to choose the error. The sink is moved out when the end is told, so it hears of
 * one end.
 */
#include "platform/net/private/URLTransfer.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/HTTPCookieStorage.h"
#include "platform/net/URLError.h"
#include "platform/net/private/CurlLibrary.h"
#include "platform/net/private/NetworkThread.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace platform {

namespace {

// Loopback never goes through a proxy; the environment's own exceptions still apply.
std::string noProxyList() {
    std::string list = "localhost,127.0.0.1,::1";
    for (const char* name : {"no_proxy", "NO_PROXY"}) {
        if (const char* value = std::getenv(name); value && *value) {
            list += ",";
            list += value;
            break;
        }
    }
    return list;
}

// Text of nothing but whitespace gives an empty string, which is how onHeaderLine() recognizes the
// blank line that ends a header block.
std::string trimmed(std::string_view text) {
    auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && strncasecmp(text.data(), prefix.data(), prefix.size()) == 0;
}

// The transfer's host is the loopback: "localhost", 127.0.0.0/8 or ::1 (plain or IPv4-mapped).
// libcurl leaves the peer's address empty when no connection was made, so the URL's host decides.
bool isLoopbackURL(CURL* easy) {
    char* effective = nullptr;
    if (curl().easyGetinfo(easy, CURLINFO_EFFECTIVE_URL, &effective) != CURLE_OK || !effective) return false;
    CURLU* url = curl().url();
    char* host = nullptr;
    bool loopback = false;
    if (url && curl().urlSet(url, CURLUPART_URL, effective, 0) == CURLUE_OK &&
        curl().urlGet(url, CURLUPART_HOST, &host, 0) == CURLUE_OK && host) {
        std::string_view name(host);
        if (!name.empty() && name.front() == '[') name = name.substr(1, name.size() - 2);
        if (startsWithNoCase(name, "::ffff:")) name.remove_prefix(7);
        loopback = strcasecmp(host, "localhost") == 0 || name.rfind("127.", 0) == 0 || name == "::1";
    }
    // name points into host, so the string is freed only after the comparisons.
    curl().free(host);
    curl().urlCleanup(url);
    return loopback;
}

} // namespace

std::uint64_t URLTransfer::maxInflatedBytes() {
    const std::int64_t setting = UserDefaults::standardUserDefaults().integerForKey(kMaxInflatedBytesKey);
    // Zero or a negative setting falls back to the built-in limit, so the setting cannot switch
    // the limit off.
    return setting > 0 ? static_cast<std::uint64_t>(setting) : kMaxInflatedBytes;
}

URLTransfer::URLTransfer(URLRequest request, std::shared_ptr<Sink> sink) : request_(std::move(request)), sink_(std::move(sink)) {}

URLTransfer::~URLTransfer() {
    if (timeout_) timeout_->cancel();
    if (auto& stream = request_.httpBodyStream()) stream->setReadyHandler(nullptr);
    // The handle goes before the lists: libcurl keeps pointers to them and does not copy them.
    if (easy_) curl().easyCleanup(easy_);
    curl().slistFreeAll(headers_);
    curl().slistFreeAll(connectTo_);
}

bool URLTransfer::configure() {
    easy_ = curl().easyInit();
    if (!easy_) return false;
    // libcurl copies string options, so the temporaries passed below may die at once; lists and
    // the POST body are not copied and live in members. Following redirects is off because each
    // one is handed to the sink, which decides.
    auto set = [this](CURLoption option, auto value) { curl().easySetopt(easy_, option, value); };
    set(CURLOPT_URL, request_.url().c_str());
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    set(CURLOPT_FOLLOWLOCATION, 0L);
    set(CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    set(CURLOPT_NOPROXY, noProxyList().c_str());
    set(CURLOPT_HEADERFUNCTION, &URLTransfer::headerCallback);
    set(CURLOPT_HEADERDATA, this);
    set(CURLOPT_WRITEFUNCTION, &URLTransfer::writeCallback);
    set(CURLOPT_WRITEDATA, this);
    // libcurl decodes only when it asked for the encoding itself. A caller that sets
    // Accept-Encoding gets the bytes as sent, and the limit on inflated bytes does not apply.
    if (!request_.valueForHTTPHeaderField("Accept-Encoding")) {
        set(CURLOPT_ACCEPT_ENCODING, kAcceptEncoding);
        decoding_ = true;
        maxInflated_ = maxInflatedBytes();
    }
    if (request_.httpShouldHandleCookies()) {
        HTTPCookieStorage::sharedHTTPCookieStorage().attachTo(easy_);
        set(CURLOPT_COOKIEFILE, "");
    }
    for (auto& entry : NetworkThread::shared().connectTo()) connectTo_ = curl().slistAppend(connectTo_, entry.c_str());
    if (connectTo_) set(CURLOPT_CONNECT_TO, connectTo_);

    // No "Expect: 100-continue" round trip before bodies.
    headers_ = curl().slistAppend(headers_, "Expect:");
    for (auto& [name, value] : request_.allHTTPHeaderFields()) {
        // libcurl takes "Name;" as a header with an empty value, while "Name:" would remove the
        // header. The "Expect:" entry above uses that removal on purpose.
        std::string line = value.empty() ? name + ";" : name + ": " + value;
        headers_ = curl().slistAppend(headers_, line.c_str());
    }

    const std::string& method = request_.httpMethod();
    auto& stream = request_.httpBodyStream();
    // A stream takes precedence over a body held in memory. CURLOPT_POST and CURLOPT_UPLOAD pick
    // how the body is sent, and CURLOPT_CUSTOMREQUEST only changes the method's name, so an upload
    // can go out as PATCH. A length of -1 tells libcurl that the size is unknown. HEAD needs its
    // own option: by name alone libcurl would still wait for a body.
    if (stream) {
        auto length = stream->length();
        set(CURLOPT_READFUNCTION, &URLTransfer::readCallback);
        set(CURLOPT_READDATA, this);
        if (method == "POST") {
            set(CURLOPT_POST, 1L);
            set(CURLOPT_POSTFIELDSIZE_LARGE, length ? static_cast<curl_off_t>(*length) : curl_off_t(-1));
            // A request that names its transfer encoding already has the header: one line only.
            if (!length && !request_.valueForHTTPHeaderField("Transfer-Encoding"))
                headers_ = curl().slistAppend(headers_, "Transfer-Encoding: chunked");
        } else {
            set(CURLOPT_UPLOAD, 1L);
            set(CURLOPT_CUSTOMREQUEST, method.c_str());
            set(CURLOPT_INFILESIZE_LARGE, length ? static_cast<curl_off_t>(*length) : curl_off_t(-1));
        }
        // The request holds the stream and the stream holds this handler, so a strong pointer
        // would keep the transfer alive in a circle.
        std::weak_ptr<URLTransfer> weak = weak_from_this();
        stream->setReadyHandler([weak] {
            // The stream may signal from any thread, but the handle may be used by one thread at a
            // time, so the resume is sent to the network thread. By then the transfer may have
            // ended, hence the test of running_.
            NetworkThread::shared().perform([weak] {
                if (auto self = weak.lock(); self && self->running_) curl().easyPause(self->easy_, CURLPAUSE_CONT);
            });
        });
    } else if (request_.httpBody()) {
        // libcurl reads the body through this pointer while sending, so body_ must stay unchanged
        // until the transfer is over. The explicit size lets the body contain zero bytes.
        body_ = *request_.httpBody();
        set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body_.size()));
        set(CURLOPT_POSTFIELDS, reinterpret_cast<const char*>(body_.data()));
        // CURLOPT_POSTFIELDS makes the request a POST; any other method has to be named.
        if (method != "POST") set(CURLOPT_CUSTOMREQUEST, method.c_str());
    } else if (method == "HEAD") {
        set(CURLOPT_NOBODY, 1L);
    } else if (method != "GET") {
        set(CURLOPT_CUSTOMREQUEST, method.c_str());
    }
    set(CURLOPT_HTTPHEADER, headers_);
    return true;
}

// A transfer that cannot be configured still tells its sink, or the connection would wait for an
// end that does not come.
void URLTransfer::begin() {
    if (!configure()) {
        auto error = URLError::make(URLError::Unknown, request_.url());
        finishWith(&error);
        return;
    }
    running_ = true;
    NetworkThread::shared().add(shared_from_this(), easy_);
    touch();
    began_ = lastActivity_;
    // An interval of zero or less arms no timer at all.
    if (request_.timeoutInterval() > 0) armTimeout(std::min(request_.timeoutInterval(), request_.maximumDuration()));
}

// Stops the transfer without a word to the sink; a caller that owes it an end reports that
// afterwards. Repeated calls do nothing. The handle itself lives until the destructor, so
// complete() can still query it.
void URLTransfer::abort() {
    if (!running_) return;
    running_ = false;
    if (timeout_) timeout_->cancel();
    NetworkThread::shared().remove(easy_);
}

void URLTransfer::touch() { lastActivity_ = Clock::current()->uptime(); }

void URLTransfer::armTimeout(double delay) {
    // Weak, so that a waiting timer does not prolong the transfer's life.
    std::weak_ptr<URLTransfer> weak = weak_from_this();
    timeout_ = NetworkThread::shared().schedule(delay, [weak] {
        if (auto self = weak.lock()) self->timeoutFired();
    });
}

// The time-out counts from the last progress, as the platform's request time-out does; the
// whole load has its own limit, so an answer trickled in forever ends too.
void URLTransfer::timeoutFired() {
    if (!running_) return;
    const double now = Clock::current()->uptime();
    const double left = std::min(request_.timeoutInterval() - (now - lastActivity_), request_.maximumDuration() - (now - began_));
    // Progress only moves lastActivity_, not the timer, so the timer can fire early and is set
    // again for the rest. With a 60-second interval and the last bytes at second 45, it fires at
    // 60 and, if no nearer limit applies, waits another 45. The tiny threshold keeps rounding from
    // arming a timer for practically nothing.
    if (left > 1e-9) {
        armTimeout(left);
        return;
    }
    // Holds the transfer through the report, since removing it from the network thread may release
    // another owner.
    auto keep = shared_from_this();
    abort();
    auto error = URLError::make(URLError::TimedOut, request_.url());
    finishWith(&error);
}

void URLTransfer::finishWith(const Error* error) {
    // Taking the sink out makes a second call harmless and frees the transfer's hold on the
    // connection.
    auto sink = std::move(sink_);
    if (!sink) return;
    if (error)
        sink->transferDidFail(*error);
    else
        sink->transferDidFinish();
}

std::optional<std::string> URLTransfer::redirectTarget() {
    char* known = nullptr;
    curl().easyGetinfo(easy_, CURLINFO_REDIRECT_URL, &known);
    // This string belongs to libcurl and is copied, not freed; the one from urlGet below must be
    // freed.
    if (known) return std::string(known);
    // A transfer stopped before the redirect's body ended has not worked its target out: the
    // Location resolved against the answer's address.
    auto location = response_ ? response_->valueForHTTPHeaderField("Location") : std::nullopt;
    if (!location) return std::nullopt;
    CURLU* url = curl().url();
    std::optional<std::string> target;
    char* text = nullptr;
    if (url && curl().urlSet(url, CURLUPART_URL, response_->url.c_str(), 0) == CURLUE_OK &&
        curl().urlSet(url, CURLUPART_URL, location->c_str(), 0) == CURLUE_OK &&
        curl().urlGet(url, CURLUPART_URL, &text, 0) == CURLUE_OK) {
        target = text;
        curl().free(text);
    }
    curl().urlCleanup(url);
    return target;
}

void URLTransfer::complete(CURLcode code) {
    auto keep = shared_from_this();
    abort();
    if (!sink_) return;
    // A redirect whose body was cut ends in a write error that onBody() caused on purpose, so it
    // is not a failure.
    if (code != CURLE_OK && !redirectBodyCut_) {
        long osErrno = 0;
        curl().easyGetinfo(easy_, CURLINFO_OS_ERRNO, &osErrno);
        // The flags come before libcurl's own code, which knows only that a callback refused. An
        // answer over the limit would otherwise be reported as Unknown, and a failed body stream
        // as Cancelled.
        long urlCode = bodyFailed_        ? URLError::RequestBodyStreamExhausted
                       : inflatedTooMuch_ ? URLError::CannotDecodeContentData
                       : tooLarge_        ? URLError::DataLengthExceedsMaximum
                                          : URLError::codeForCurl(code, osErrno);
        auto error = URLError::make(urlCode, request_.url());
        if (urlCode == URLError::CannotConnectToHost && osErrno == ECONNREFUSED && isLoopbackURL(easy_))
            URLError::markRefusedOnLoopback(error);
        finishWith(&error);
        return;
    }
    if (redirecting_) {
        if (auto location = redirectTarget()) {
            // The redirect is this transfer's end: the sink is taken out, and the next request
            // gets a transfer of its own.
            auto sink = std::move(sink_);
            sink->transferDidRedirect(*response_, Data(), *location);
            return;
        }
        // A redirect status without a usable target is an ordinary answer, without its body.
        sink_->transferDidReceiveResponse(*response_);
    } else if (!response_) {
        // No header block was completed, so a bare response is made from the request's URL and
        // whatever status libcurl holds.
        URLResponse response;
        response.url = request_.url();
        curl().easyGetinfo(easy_, CURLINFO_RESPONSE_CODE, &response.statusCode);
        sink_->transferDidReceiveResponse(response);
    }
    finishWith(nullptr);
}

// libcurl passes the status line, each header and the closing blank line one at a time. Headers
// gather in responseHeaders_ until the blank line makes a response of them. Returning false fails
// the transfer.
bool URLTransfer::onHeaderLine(std::string_view line) {
    touch();
    headerBytes_ += line.size();
    if (headerBytes_ > kMaxHeaderBytes) {
        tooLarge_ = true;
        return false;
    }
    if (startsWithNoCase(line, "HTTP/")) {
        // A new status line starts a new block, so the limit counts per answer, and headers of an
        // interim answer are dropped.
        headerBytes_ = line.size();
        auto space = line.find(' ');
        // In "HTTP/1.1 404 Not Found" the text after the first space is "404 Not Found", and atol
        // stops after 404. A line without a space gives 0.
        status_ = space == std::string_view::npos ? 0 : std::atol(std::string(line.substr(space + 1)).c_str());
        responseHeaders_.clear();
        return true;
    }
    if (trimmed(line).empty()) {
        if (status_ >= 100 && status_ < 200) return true; // an interim answer; the real one follows
        URLResponse response;
        char* effective = nullptr;
        curl().easyGetinfo(easy_, CURLINFO_EFFECTIVE_URL, &effective);
        response.url = effective ? effective : request_.url();
        response.statusCode = status_;
        response.headers = std::move(responseHeaders_);
        if (auto length = response.valueForHTTPHeaderField("Content-Length"))
            response.expectedContentLength = std::atoll(length->c_str());
        // Both conditions matter: a 304 is in the redirect range but normally has no Location, and
        // is then delivered as an ordinary answer.
        redirecting_ = response.isRedirect() && response.valueForHTTPHeaderField("Location").has_value();
        response_ = response;
        // An announced length over the limit fails before a byte of it is read.
        if (!redirecting_ && response.expectedContentLength > 0 &&
            static_cast<std::uint64_t>(response.expectedContentLength) > request_.maximumResponseLength()) {
            tooLarge_ = true;
            return false;
        }
        // A redirect is held back here, and complete() passes it on once its target is known.
        if (!redirecting_ && sink_) sink_->transferDidReceiveResponse(response);
        return true;
    }
    auto colon = line.find(':');
    if (colon == std::string_view::npos) return true;
    responseHeaders_.emplace_back(trimmed(line.substr(0, colon)), trimmed(line.substr(colon + 1)));
    return true;
}

bool URLTransfer::onBody(const char* bytes, std::size_t count) {
    touch();
    // libcurl hands over bytes already decoded, so this counts the inflated size, however small
    // the answer was on the wire. It comes before the general limit, so a block that breaks both
    // is reported as a decoding failure.
    if (decoding_ && response_ && response_->valueForHTTPHeaderField("Content-Encoding")) {
        inflated_ += count;
        if (inflated_ > maxInflated_) {
            inflatedTooMuch_ = true;
            return false;
        }
    }
    if (redirecting_) {
        // The redirect is followed without its body: the connection is dropped here.
        redirectBodyCut_ = true;
        return false;
    }
    received_ += count;
    // An answer of exactly the maximum passes: with the default of 8388608 bytes, one more fails.
    // The block that crosses the limit is not delivered, though earlier blocks have been.
    if (received_ > request_.maximumResponseLength()) {
        tooLarge_ = true;
        return false;
    }
    auto begin = reinterpret_cast<const std::uint8_t*>(bytes);
    if (sink_) sink_->transferDidReceiveData(Data(begin, begin + count));
    return true;
}

std::size_t URLTransfer::onRead(char* buffer, std::size_t capacity) {
    touch();
    auto result = request_.httpBodyStream()->read(reinterpret_cast<std::uint8_t*>(buffer), capacity);
    // To libcurl a count of 0 means the end of the body, so a stream with nothing to give yet must
    // answer WouldBlock, not Bytes with 0. The pause lasts until the ready handler from
    // configure() resumes the transfer.
    switch (result.status) {
    case URLBodyStream::Status::Bytes: return result.count;
    case URLBodyStream::Status::End: return 0;
    case URLBodyStream::Status::WouldBlock: return CURL_READFUNC_PAUSE;
    // Recorded because libcurl reports only an abort by callback; complete() then names the stream
    // as the cause.
    case URLBodyStream::Status::Failed: bodyFailed_ = true; return CURL_READFUNC_ABORT;
    }
    return CURL_READFUNC_ABORT;
}

std::size_t URLTransfer::headerCallback(char* data, std::size_t size, std::size_t count, void* self) {
    // Fewer bytes than given make libcurl fail the transfer.
    return static_cast<URLTransfer*>(self)->onHeaderLine(std::string_view(data, size * count)) ? size * count : 0;
}

std::size_t URLTransfer::writeCallback(char* data, std::size_t size, std::size_t count, void* self) {
    // Fewer bytes than given make libcurl fail the transfer with a write error.
    return static_cast<URLTransfer*>(self)->onBody(data, size * count) ? size * count : 0;
}

std::size_t URLTransfer::readCallback(char* data, std::size_t size, std::size_t count, void* self) {
    // self is the pointer given as CURLOPT_READDATA, and size times count is the room in libcurl's
    // buffer.
    return static_cast<URLTransfer*>(self)->onRead(data, size * count);
}

} // namespace platform
