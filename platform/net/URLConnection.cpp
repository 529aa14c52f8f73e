/*
 * Carries one load from a request to its handlers across two threads. start() checks the URL and
 * launch() gives a URLTransfer to the network thread. What the transfer reports comes back through
 * the transferDid methods, which queue closures with deliver() for deliverPending() to run on the
 * connection's loop. A redirect ends its transfer, and followRedirect() then launches another one,
 * fails the load, or closes it with the redirect's own answer. mutex_ guards transfer_ and
 * eventsMutex_ guards pending_; once the load runs, handlers_, redirects_ and ended_ are used on
 * the loop without a lock.
 */
#include "platform/net/URLConnection.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/net/URLError.h"
#include "platform/net/private/CurlLibrary.h"
#include "platform/net/private/NetworkThread.h"
#include "platform/net/private/URLTransfer.h"

#include <algorithm>

namespace platform {

namespace {

// Unsupported and Invalid stay apart because start() answers them differently: with a connection
// that fails later, or with null at once.
enum class URLCheck { Valid, Unsupported, Invalid };

URLCheck check(const std::string& url) {
    CURLU* handle = curl().url();
    URLCheck result = URLCheck::Invalid;
    // Without this flag a scheme libcurl does not support would fail to parse and count as
    // Invalid.
    if (curl().urlSet(handle, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK) {
        char* scheme = nullptr;
        curl().urlGet(handle, CURLUPART_SCHEME, &scheme, 0);
        std::string lower = scheme ? scheme : "";
        curl().free(scheme);
        std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
        result = (lower == "http" || lower == "https") ? URLCheck::Valid : URLCheck::Unsupported;
    }
    curl().urlCleanup(handle);
    return result;
}

} // namespace

URLConnection::URLConnection(Token, URLRequest request, Handlers handlers, std::shared_ptr<RunLoop> loop)
    : loop_(std::move(loop)), handlers_(std::move(handlers)), original_(request), current_(std::move(request)) {}

std::shared_ptr<URLConnection> URLConnection::start(URLRequest request, Handlers handlers, std::shared_ptr<RunLoop> loop) {
    auto validity = check(request.url());
    if (validity == URLCheck::Invalid) return nullptr;
    if (!loop) loop = RunLoop::currentLoop();
    // launch() and deliver() call shared_from_this(), so a shared_ptr must own the connection
    // before either runs.
    auto connection = std::make_shared<URLConnection>(Token{}, std::move(request), std::move(handlers), std::move(loop));
    if (validity == URLCheck::Unsupported) {
        auto error = URLError::make(URLError::UnsupportedURL, connection->original_.url());
        connection->deliver(
            [c = connection.get(), error] {
                if (c->handlers_.didFailWithError) c->handlers_.didFailWithError(*c, error);
            },
            true);
    } else {
        connection->launch();
    }
    return connection;
}

std::shared_ptr<URLConnection> URLConnection::sendAsynchronousRequest(URLRequest request, std::shared_ptr<DispatchQueue> queue,
                                                                      Completion completion) {
    if (!queue) queue = DispatchQueue::main();
    struct Collected {
        URLResponse response;
        Data data;
    };
    // The handlers are separate functions, so they share the answer being gathered, and the one
    // completion, by pointer.
    auto collected = std::make_shared<Collected>();
    auto done = std::make_shared<Completion>(std::move(completion));
    Handlers handlers;
    handlers.didReceiveResponse = [collected](URLConnection&, const URLResponse& response) {
        collected->response = response;
        collected->data.clear();
    };
    handlers.didReceiveData = [collected](URLConnection&, const Data& data) {
        collected->data.insert(collected->data.end(), data.begin(), data.end());
    };
    handlers.didFinishLoading = [collected, done](URLConnection&) {
        (*done)(collected->response, collected->data, std::nullopt);
    };
    // Data gathered before the failure is not passed on; the response is, with status 0 if none
    // arrived.
    handlers.didFailWithError = [collected, done](URLConnection&, const Error& error) {
        (*done)(collected->response, {}, error);
    };
    auto connection = start(std::move(request), std::move(handlers), queue->runLoop().shared_from_this());
    // The handlers went with the failed start(), but done still holds the completion. The caller
    // gets null and hears of the error on the queue.
    if (!connection) {
        queue->async([done, error = URLError::make(URLError::BadURL)] { (*done)({}, {}, error); });
    }
    return connection;
}

void URLConnection::prepareInBackground() { CurlLibrary::openInBackground(); }

// Runs once for the first request and again for each redirect followed, with current_ already
// replaced. The transfer holds the connection as its sink while transfer_ is weak, so the two form
// no ownership cycle.
void URLConnection::launch() {
    auto transfer = std::make_shared<URLTransfer>(current_, shared_from_this());
    {
        // Recorded before the transfer is handed over, so that a later cancel() finds it.
        std::lock_guard lock(mutex_);
        transfer_ = transfer;
    }
    NetworkThread::shared().performNowIfFree([transfer] { transfer->begin(); });
    loop_->expectPerformWithin(kAwakeForAnswer);
}

void URLConnection::cancel() {
    if (cancelled_.exchange(true)) return;
    // deliver() tags its performs with this same pointer, which lets the queued ones be withdrawn
    // here.
    loop_->cancelPerforms(this);
    std::shared_ptr<URLTransfer> transfer;
    {
        std::lock_guard lock(mutex_);
        transfer = transfer_.lock();
        transfer_.reset();
    }
    // The transfer's state and its curl handle are used on the network thread, so the abort is
    // sent there.
    if (transfer) NetworkThread::shared().perform([transfer] { transfer->abort(); });
    // Handlers may hold their owners; let them go on the connection's thread, outside any handler.
    loop_->perform([self = shared_from_this()] { self->handlers_ = {}; });
}

// What one turn of the network brings (an answer's head, its body, its end) reaches the
// connection's loop as one perform: one wake-up of that thread, events in their order.
void URLConnection::deliver(std::function<void()> event, bool last) {
    // Only an event that finds the queue empty schedules a perform; the others join it. A head, a
    // body block and an end told in one turn make three entries but one deliverPending().
    bool first = false;
    {
        std::lock_guard lock(eventsMutex_);
        first = pending_.empty();
        pending_.push_back({std::move(event), last});
    }
    if (!first) return;
    NetworkThread::atEndOfTurn(
        [self = shared_from_this()] { self->loop_->perform([self] { self->deliverPending(); }, self.get()); });
}

void URLConnection::deliverPending() {
    std::vector<Event> events;
    {
        std::lock_guard lock(eventsMutex_);
        // Swapped out under the lock and run without it, so handlers do not hold up the network
        // thread. Events that arrive meanwhile find the queue empty and schedule their own
        // perform.
        events.swap(pending_);
    }
    for (auto& event : events) {
        // Checked before each event, because the one before it may have cancelled or ended the
        // load; the rest are then dropped.
        if (cancelled_ || ended_) return;
        if (event.last) ended_ = true;
        event.run();
        // Done after run() returns, so a handler is not destroyed while it executes.
        if (ended_ || cancelled_) handlers_ = {};
    }
    // The rest of the answer is on its way.
    if (!ended_ && !cancelled_) loop_->expectPerformWithin(kAwakeForAnswer);
}

void URLConnection::transferDidReceiveResponse(const URLResponse& response) {
    // Capturing this is enough: the perform that runs the event holds the connection. A shared
    // pointer here would let pending_ keep its own connection alive.
    deliver([this, response] {
        if (handlers_.didReceiveResponse) handlers_.didReceiveResponse(*this, response);
    });
}

void URLConnection::transferDidReceiveData(Data data) {
    deliver([this, data = std::move(data)] {
        if (handlers_.didReceiveData) handlers_.didReceiveData(*this, data);
    });
}

void URLConnection::transferDidFinish() {
    deliver(
        [this] {
            if (handlers_.didFinishLoading) handlers_.didFinishLoading(*this);
        },
        true);
}

void URLConnection::transferDidFail(const Error& error) {
    deliver(
        [this, error] {
            if (handlers_.didFailWithError) handlers_.didFailWithError(*this, error);
        },
        true);
}

void URLConnection::transferDidRedirect(const URLResponse& response, Data body, const std::string& location) {
    // Not marked last, since the load may go on; followRedirect() sets ended_ itself when it does
    // not.
    deliver(
        [this, response, body = std::move(body), location]() mutable { followRedirect(response, std::move(body), location); });
}

// 303 always, and 301/302 after a POST, continue as a GET without the body, as browsers do.
URLRequest URLConnection::proposedRedirect(const URLResponse& response, const std::string& location) const {
    URLRequest next = current_;
    next.setURL(location);
    const std::string& method = current_.httpMethod();
    // A POST answered 302 becomes a GET, while a PUT answered 302 stays a PUT and a HEAD answered
    // 303 stays a HEAD. 307 and 308 keep method and body.
    bool toGet = (response.statusCode == 303 && method != "HEAD") ||
                 ((response.statusCode == 301 || response.statusCode == 302) && method == "POST");
    if (toGet) {
        next.setHTTPMethod("GET");
        // Both body setters are needed, as a null given to one leaves the other kind of body in
        // place.
        next.setHTTPBody(std::nullopt);
        next.setHTTPBodyStream(nullptr);
        next.setValueForHTTPHeaderField(std::nullopt, "Content-Type");
        next.setValueForHTTPHeaderField(std::nullopt, "Content-Length");
    }
    return next;
}

void URLConnection::followRedirect(const URLResponse& response, Data body, const std::string& location) {
    // Sixteen redirects are followed; the seventeenth brings the count to 17 and fails the load.
    if (++redirects_ > kMaximumRedirects) {
        ended_ = true;
        if (handlers_.didFailWithError)
            handlers_.didFailWithError(*this, URLError::make(URLError::HTTPTooManyRedirects, location));
        return;
    }
    URLRequest proposed = proposedRedirect(response, location);
    std::optional<URLRequest> next = proposed;
    if (handlers_.willSendRequest) next = handlers_.willSendRequest(*this, proposed, response);
    if (cancelled_) return;
    if (next) {
        // Checked after the handler, which may have put another URL in the request. A target that
        // does not parse is reported as unsupported too.
        if (check(next->url()) != URLCheck::Valid) {
            ended_ = true;
            if (handlers_.didFailWithError)
                handlers_.didFailWithError(*this, URLError::make(URLError::UnsupportedURL, next->url()));
            return;
        }
        current_ = std::move(*next);
        launch();
        return;
    }
    // The handler declined the redirect, so its answer becomes the response. Each handler may
    // cancel, hence the check after each call.
    if (handlers_.didReceiveResponse) handlers_.didReceiveResponse(*this, response);
    if (cancelled_) return;
    if (!body.empty() && handlers_.didReceiveData) handlers_.didReceiveData(*this, body);
    if (cancelled_) return;
    ended_ = true;
    if (handlers_.didFinishLoading) handlers_.didFinishLoading(*this);
}

} // namespace platform
