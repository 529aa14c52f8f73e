#include "VQQuillo/VQHTTPSocketFileStreamerThread.h"

#include "QuilloSDK/Quillo.h"
#include "VQQuillo/VQErrors.h"
#include "VQQuillo/VQLog.h"
#include "library/StreamWire/Attempt.h"
#include "library/StreamWire/RequestHead.h"
#include "library/StreamWire/StreamWireError.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/HTTPCookieHeaders.h"
#include "platform/net/HTTPCookieStorage.h"

#include <cctype>

using streamwire::WireErrorCode;

VQHTTPSocketFileStreamerThread::VQHTTPSocketFileStreamerThread(std::string url, Headers extraHeaders,
                                                               std::vector<std::string> endTags,
                                                               std::shared_ptr<streamwire::BodySource> body)
    : url_(std::move(url)), extraHeaders_(std::move(extraHeaders)), endTags_(VQHTTPSocketFileStreamerResponse::defaultEndTags()),
      body_(std::move(body)), response_(endTags_) {
    endTags_.insert(endTags_.end(), endTags.begin(), endTags.end());
}

std::shared_ptr<VQHTTPSocketFileStreamerThread> VQHTTPSocketFileStreamerThread::initWithURLAndExtraHeadersAndEndTags(
    std::string url, Headers extraHeaders, std::vector<std::string> endTags, std::shared_ptr<streamwire::BodySource> body) {
    return std::make_shared<VQHTTPSocketFileStreamerThread>(std::move(url), std::move(extraHeaders), std::move(endTags),
                                                            std::move(body));
}

VQHTTPSocketFileStreamerThread::~VQHTTPSocketFileStreamerThread() {
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    // Releasing the attempt cancels its exchange and joins its thread, which never waits for
    // us; done first, as that thread uses this object's fields until it ends.
    std::shared_ptr<streamwire::Attempt> attempt;
    {
        std::lock_guard lock(mutex_);
        attempt = std::move(attempt_);
    }
    attempt.reset();
}

platform::Error VQHTTPSocketFileStreamerThread::socketFileStreamerErrorWithCode(long code) {
    const char* text = "Unknown error";
    switch (code) {
    case 1: text = "Create I/O streams failed"; break;
    case 2: text = "Set client failed"; break;
    case 3: text = "HTTPS initialization failed"; break;
    case 4: text = "The connection timed out"; break;
    case 5: text = "A forced timeout occurred"; break;
    case 6: text = "The request was cancelled"; break;
    case 7: text = "The network status has changed"; break;
    case 8: text = "Unit Test: forcing retry"; break;
    default: break;
    }
    return platform::Error(VQHTTPSocketFileStreamerErrorDomain, code, text);
}

bool VQHTTPSocketFileStreamerThread::caselessCompareEndOfASCIIData(const platform::Data& data, const std::string& tag) {
    if (data.empty() || tag.empty()) return false;
    std::size_t end = data.size(); // one past the last significant byte
    while (end > 1 && static_cast<std::int8_t>(data[end - 1]) <= 32) --end;
    if (tag.size() > end) return false;
    for (std::size_t i = 0; i < tag.size(); ++i)
        if (std::tolower(data[end - tag.size() + i]) != std::tolower(static_cast<unsigned char>(tag[i]))) return false;
    return true;
}

std::shared_ptr<streamwire::Attempt> VQHTTPSocketFileStreamerThread::attempt() const {
    std::lock_guard lock(mutex_);
    return attempt_;
}

std::string VQHTTPSocketFileStreamerThread::headerData() const {
    std::lock_guard lock(mutex_);
    return headerData_;
}

void VQHTTPSocketFileStreamerThread::start() {
    if (started_.exchange(true)) return;
    const std::weak_ptr<VQHTTPSocketFileStreamerThread> weak = weak_from_this();
    platform::NotificationCenter::defaultCenter().addObserver(
        kVarnelloNetworkReachabilityDidChangeNotification, nullptr,
        [weak](const platform::Notification&) {
            if (auto self = weak.lock()) self->handleError(socketFileStreamerErrorWithCode(7));
        },
        nullptr, this);

    const auto fail = [weak](platform::Error error) {
        platform::RunLoop::main().perform([weak, error = std::move(error)] {
            if (auto self = weak.lock()) self->handleComplete(error);
        });
    };
    auto endpoint = streamwire::EndpointUrl::parse(url_);
    if (!endpoint) return fail(endpoint.error());

    // Accept and Content-Type first, StreamWire's defaults next, then the store's cookies and
    // the caller's headers, each replacing an earlier one of the same name in any case.
    streamwire::HeaderList headers;
    headers.set("Accept", "*/*");
    headers.set("Content-Type", "application/octet-stream");
    auto cookies = platform::HTTPCookieStorage::sharedHTTPCookieStorage().cookiesForURL(url_);
    for (const auto& [name, value] : platform::requestHeaderFieldsWithCookies(cookies)) headers.set(name, value);
    for (const auto& [name, value] : extraHeaders_) headers.set(name, value);
    auto head = streamwire::RequestHead::chunkedPost(*endpoint, headers).serialize();
    if (!head) return fail(head.error());

    streamwire::ExchangeOptions options;
    options.connectTimeout = kConnectionTimeout;
    options.inactivityTimeout = kInactivityTimeout;
    options.endTags = endTags_;
    streamwire::Attempt::Handlers handlers;
    // Runs on the attempt's thread: copies what the read added and posts it without waiting.
    handlers.didReceiveBytes = [this, weak](streamwire::Exchange& exchange) {
        auto piece = VQHTTPSocketFileStreamerResponse::pieceFrom(exchange.response(), postedBodyBytes_, postedHeaders_);
        postedHeaders_ = postedHeaders_ || piece.headers.has_value();
        postedBodyBytes_ += piece.bytes.size();
        platform::RunLoop::main().perform([weak, piece = std::move(piece)] {
            if (auto self = weak.lock()) self->didReceive(piece);
        });
    };
    handlers.didFinishSending = [](streamwire::Exchange&) {
        if (Quillo::loggingOptions() & QuilloLoggingOptionDataTrace)
            Quillo::cacheLogContent("QLSDK: VQHTTPSocketFileStreamer thread is output closed");
    };
    handlers.didEnd = [weak](platform::Status status) {
        if (auto self = weak.lock()) self->handleComplete(std::move(status));
    };
    auto attempt =
        std::make_shared<streamwire::Attempt>(std::move(*endpoint), *head, body_, std::move(options), std::move(handlers));
    std::optional<platform::Error> stop;
    {
        std::lock_guard lock(mutex_);
        headerData_ = std::move(*head);
        attempt_ = attempt;
        stop = pendingStop_;
    }
    if (stop) attempt->abort(*stop);
    attempt->launch();
}

void VQHTTPSocketFileStreamerThread::handleError(platform::Error error) {
    std::shared_ptr<streamwire::Attempt> current;
    {
        std::lock_guard lock(mutex_);
        current = attempt_;
        if (!current && !pendingStop_) pendingStop_ = error;
    }
    if (current) current->abort(std::move(error));
}

void VQHTTPSocketFileStreamerThread::cancel() { handleError(streamwire::wireError(WireErrorCode::Cancelled)); }

void VQHTTPSocketFileStreamerThread::userCancelled() {
    wasUserCancelled_.store(true);
    cancel();
}

void VQHTTPSocketFileStreamerThread::flush() {
    if (auto current = attempt()) current->wake();
}

void VQHTTPSocketFileStreamerThread::didReceive(const VQHTTPSocketFileStreamerResponse::Piece& piece) {
    if (didComplete_) return;
    response_.apply(piece);
    if (auto delegate = delegate_.lock()) delegate->fileStreamerThreadDidReceiveBytes(this);
}

void VQHTTPSocketFileStreamerThread::handleComplete(platform::Status status) {
    VQAssert(platform::RunLoop::isMainThread(), "handleComplete not on main thread");
    if (didComplete_) return;
    didComplete_ = true;

    std::optional<platform::Error> error;
    if (!status) {
        const auto& wire = status.error();
        if (streamwire::isWireError(wire, WireErrorCode::Cancelled))
            error = socketFileStreamerErrorWithCode(6);
        else if (streamwire::isWireError(wire, WireErrorCode::ConnectTimedOut) ||
                 streamwire::isWireError(wire, WireErrorCode::InactivityTimedOut))
            error = socketFileStreamerErrorWithCode(4);
        else
            error = wire;
    } else if (response_.statusCode() != 200) {
        error = HTTPErrorForCode(response_.statusCode());
    } else if (auto endpoint = streamwire::EndpointUrl::parse(url_)) {
        auto& store = platform::HTTPCookieStorage::sharedHTTPCookieStorage();
        const auto& fields = response_.headerFields();
        for (const auto& cookie : platform::cookiesWithResponseHeaderFields(fields, endpoint->host, endpoint->path))
            store.setCookie(cookie);
    }
    error_ = error;

    auto delegate = delegate_.lock();
    if (!delegate) return;
    if (error) delegate->fileStreamerThreadDidFailWithError(this, *error);
    delegate->fileStreamerThreadDidComplete(this);
}
