#include "Classes/net/PeravoGrabber.h"

#include "Classes/net/VQDAPIErrorReporter.h"
#include "Classes/net/VQDUserAgent.h"
#include "library/VQFoundation/VQFNetworkActivityIndicator.h"
#include "library/VQFoundation/VQFURLParts.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/URLError.h"

#include <algorithm>

using platform::Data;
using platform::URLConnection;
using platform::URLRequest;

namespace {

std::string shouldUsePortSetting() {
    return platform::UserDefaults::standardUserDefaults().stringForKey(PeravoGrabber::kShouldUsePortDefaultsKey).value_or("");
}

bool isSuccessStatus(unsigned long status) { return status >= 200 && status <= 299; }

template <typename Configure>
std::shared_ptr<PeravoGrabber> made(Configure configure) {
    auto grabber = std::make_shared<PeravoGrabber>(PeravoGrabber::Token{});
    return configure(*grabber) ? grabber : nullptr;
}

} // namespace

std::shared_ptr<PeravoGrabber> PeravoGrabber::initWithUrl(const std::string& url, std::shared_ptr<PeravoGrabberDelegate> caller) {
    return initWithUrlUserAgent(url, std::move(caller), std::nullopt);
}

std::shared_ptr<PeravoGrabber> PeravoGrabber::initWithUrlUserAgent(const std::string& url,
                                                                   std::shared_ptr<PeravoGrabberDelegate> caller,
                                                                   std::optional<std::string> userAgent) {
    return made([&](PeravoGrabber& g) {
        return g.setupWithUrl(url, caller, userAgent ? userAgent : defaultUserAgent(), "GET", std::nullopt, std::nullopt,
                              kDefaultTimeoutInterval);
    });
}

std::shared_ptr<PeravoGrabber> PeravoGrabber::initWithUrlTimeoutInterval(const std::string& url,
                                                                         std::shared_ptr<PeravoGrabberDelegate> caller,
                                                                         double timeoutInterval) {
    return made([&](PeravoGrabber& g) {
        return g.setupWithUrl(url, caller, defaultUserAgent(), "GET", std::nullopt, std::nullopt, timeoutInterval);
    });
}

std::shared_ptr<PeravoGrabber> PeravoGrabber::initWithUrlPostBody(const std::string& url,
                                                                  std::shared_ptr<PeravoGrabberDelegate> caller, Data body,
                                                                  std::optional<Headers> headers) {
    return made([&](PeravoGrabber& g) {
        return g.setupWithUrl(url, caller, defaultUserAgent(), "POST", std::move(body), std::move(headers),
                              kDefaultTimeoutInterval);
    });
}

std::shared_ptr<PeravoGrabber> PeravoGrabber::initWithUrlPutBody(const std::string& url,
                                                                 std::shared_ptr<PeravoGrabberDelegate> caller, Data body,
                                                                 std::optional<Headers> headers) {
    return made([&](PeravoGrabber& g) {
        return g.setupWithUrl(url, caller, defaultUserAgent(), "PUT", std::move(body), std::move(headers),
                              kDefaultTimeoutInterval);
    });
}

std::shared_ptr<PeravoGrabber> PeravoGrabber::initWithUrlRetryInterval(const std::string& url,
                                                                       std::shared_ptr<PeravoGrabberDelegate> caller,
                                                                       double retryInterval, std::uint32_t maxRetries) {
    return made([&](PeravoGrabber& g) {
        g.retryInterval_ = retryInterval;
        g.remainingRetries_ = maxRetries;
        return g.setupWithUrl(url, caller, defaultUserAgent(), "GET", std::nullopt, std::nullopt, kDefaultTimeoutInterval);
    });
}

PeravoGrabber::~PeravoGrabber() {
    stopRetryTimer();
    for (auto& running : connections_) endConnection(running, true);
}

bool PeravoGrabber::setupWithUrl(const std::string& url, std::shared_ptr<PeravoGrabberDelegate> caller,
                                 std::optional<std::string> userAgent, const std::string& httpMethod, std::optional<Data> body,
                                 std::optional<Headers> headers, double timeoutInterval) {
    origUrlStr_ = url;
    urlStr_ = updatePortForUrlString(url);
    auto parts = VQFURLParts::parse(urlStr_);
    if (!parts || parts->scheme.empty()) return false;

    request_ = URLRequest(urlStr_, URLRequest::CachePolicy::ReloadIgnoringLocalCacheData, kDefaultTimeoutInterval);
    if (userAgent) request_.setValueForHTTPHeaderField(*userAgent, "User-Agent");
    if (body) request_.setHTTPBody(std::move(body));
    request_.setHTTPMethod(httpMethod);
    if (headers)
        for (auto& [name, value] : *headers) request_.setValueForHTTPHeaderField(value, name);
    request_.setTimeoutInterval(timeoutInterval);

    setDelegate(caller);
    loop_ = platform::RunLoop::currentLoop();
    start();
    if (connections_.empty()) return false;
    setupDone_ = true;
    return true;
}

void PeravoGrabber::start() {
    result_ = Data{};
    connections_.clear();
    addConnection(false);
    if (remainingRetries_ > 0) startRetryTimer();
}

void PeravoGrabber::startRetryTimer() {
    stopRetryTimer();
    std::weak_ptr<PeravoGrabber> weak = weak_from_this();
    retryTimer_ = loop_->schedule(
        retryInterval_,
        [weak] {
            if (auto self = weak.lock()) self->addConnection(true);
        },
        retryInterval_);
}

// A grabber made with N retries starts at most N + 2 connections: the first, N counted
// retries, and one more when the timer finds the count already at 0.
void PeravoGrabber::addConnection(bool fromTimer) {
    if (fromTimer) {
        if (remainingRetries_ > 0)
            --remainingRetries_;
        else
            stopRetryTimer();
    }
    startConnection(request_);
}

bool PeravoGrabber::startConnection(const URLRequest& request) {
    std::weak_ptr<PeravoGrabber> weak = weak_from_this();
    URLConnection::Handlers handlers;
    handlers.didReceiveResponse = [weak](URLConnection& c, const platform::URLResponse& response) {
        if (auto self = weak.lock()) self->connectionDidReceiveResponse(c, response);
    };
    handlers.didReceiveData = [weak](URLConnection& c, const Data& data) {
        auto self = weak.lock();
        if (self && self->isListed(c) && self->result_) self->result_->insert(self->result_->end(), data.begin(), data.end());
    };
    handlers.didFinishLoading = [weak](URLConnection& c) {
        if (auto self = weak.lock()) self->connectionDidFinishLoading(c);
    };
    handlers.didFailWithError = [weak](URLConnection& c, const platform::Error& error) {
        if (auto self = weak.lock()) self->handleErroredConnection(c, error);
    };
    auto connection = URLConnection::start(request, std::move(handlers), loop_);
    if (!connection) return false;
    bool counts = delegate() != nullptr;
    if (counts) networkActivityIndicatorVisible(true);
    connections_.push_back({std::move(connection), counts});
    return true;
}

void PeravoGrabber::stopRetryTimer() {
    if (retryTimer_) retryTimer_->cancel();
    retryTimer_.reset();
}

void PeravoGrabber::endConnection(const Running& running, bool cancelIt) {
    if (cancelIt) running.connection->cancel();
    if (running.countsActivity) networkActivityIndicatorVisible(false);
}

void PeravoGrabber::removeConnection(URLConnection& connection, bool cancelIt) {
    auto it = std::find_if(connections_.begin(), connections_.end(), [&](auto& r) { return r.connection.get() == &connection; });
    if (it == connections_.end()) return;
    Running running = *it;
    connections_.erase(it);
    endConnection(running, cancelIt);
}

bool PeravoGrabber::isListed(URLConnection& connection) const {
    return std::any_of(connections_.begin(), connections_.end(), [&](auto& r) { return r.connection.get() == &connection; });
}

// The first connection to answer wins; the others are cancelled.
void PeravoGrabber::connectionDidReceiveResponse(URLConnection& connection, const platform::URLResponse& response) {
    if (!isListed(connection)) return;
    stopRetryTimer();
    std::vector<Running> others;
    for (auto& running : connections_)
        if (running.connection.get() != &connection) others.push_back(running);
    for (auto& running : others) removeConnection(*running.connection, true);
    result_ = Data{};
    if (response.isHTTP()) {
        resultStatus_ = static_cast<unsigned long>(response.statusCode);
        if (shouldUsePortSetting() == "auto" && isSuccessStatus(resultStatus_)) setShouldUsePort80(!isPort443URL(response.url));
    }
}

void PeravoGrabber::connectionDidFinishLoading(URLConnection& connection) {
    if (!isListed(connection)) return;
    if (!isSuccessStatus(resultStatus_)) {
        handleErroredConnection(connection, platform::URLError::make(platform::URLError::BadServerResponse, urlStr_));
        return;
    }
    auto keep = shared_from_this();
    removeConnection(connection, false);
    while (!connections_.empty()) removeConnection(*connections_.front().connection, true);
    auto caller = delegate();
    if (caller && setupDone_)
        report(caller, false);
    else if (!caller)
        selfRetain_.reset();
}

void PeravoGrabber::handleErroredConnection(URLConnection& connection, const platform::Error& error) {
    if (!isListed(connection)) return;
    error_ = error;
    if (!fallbackRequest_ && shouldUsePortSetting() == "auto") {
        // Try the other address form of the one that just failed.
        fallbackRequest_ = request_;
        fallbackRequest_->setURL(shouldUsePort80() ? origUrlStr_ : switchPortForUrlString(origUrlStr_));
        startConnection(*fallbackRequest_);
    } else if (remainingRetries_ == 0) {
        // The failed connection stays listed so that cancel has something to report about.
        auto self = shared_from_this();
        loop_->schedule(kFailureReportDelay, [self] { self->cancel(); });
        return;
    }
    removeConnection(connection, false);
    // An error answer stopped the retry timer; with nothing else running the retries left would
    // never start and the caller would never hear back.
    if (connections_.empty() && !retryTimer_) startRetryTimer();
}

void PeravoGrabber::cancel() {
    cancelled_ = true;
    auto keep = shared_from_this();
    if (!connections_.empty()) {
        stopRetryTimer();
        auto running = std::move(connections_);
        connections_.clear();
        for (auto& r : running) endConnection(r, true);
        result_.reset();
        auto caller = delegate();
        if (caller && setupDone_) {
            bool shown = caller->grabberErrorShowsUI(keep);
            // A cancel asked for by the caller carries no error and is no API failure.
            if (error_) VQDAPIErrorReporter::report(*error_, shown);
            report(caller, true);
        } else if (!caller) {
            selfRetain_.reset();
        }
    }
    setDelegate(nullptr);
}

// Success always arrives asynchronously; a failure or cancel arrives inside cancel() when that
// runs on the report loop's thread. Either way the delegate hears once.
void PeravoGrabber::report(const std::shared_ptr<PeravoGrabberDelegate>& caller, bool synchronousWhenPossible) {
    if (reported_) return;
    reported_ = true;
    auto loop = reportLoop_ ? reportLoop_ : platform::RunLoop::mainLoop();
    auto self = shared_from_this();
    if (synchronousWhenPossible && loop->isCurrent()) {
        caller->grabberFinished(self);
        return;
    }
    loop->perform([self, caller] { caller->grabberFinished(self); });
}

void PeravoGrabber::arcRetainHack() { selfRetain_ = shared_from_this(); }

void PeravoGrabber::reachabilityChanged(const platform::Notification&) {
    stopRetryTimer();
    auto running = std::move(connections_);
    connections_.clear();
    for (auto& r : running) endConnection(r, true);
    start();
}

std::shared_ptr<PeravoGrabberDelegate> PeravoGrabber::delegate() const {
    return delegateWrapper_ ? delegateWrapper_->innerObject() : nullptr;
}

void PeravoGrabber::setDelegate(const std::shared_ptr<PeravoGrabberDelegate>& caller) {
    if (!caller) {
        delegateWrapper_.reset();
        return;
    }
    if (!delegateWrapper_) delegateWrapper_ = std::make_shared<DelegateWrapper>();
    delegateWrapper_->setInnerObject(caller);
}

bool PeravoGrabber::isPort443URL(const std::string& url) {
    auto parts = VQFURLParts::parse(url);
    if (!parts) return false;
    if (parts->port) return *parts->port == "443";
    std::string scheme = parts->scheme;
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), ::tolower);
    return scheme == "https";
}

std::string PeravoGrabber::defaultUserAgent() {
    auto& agent = VQDUserAgent::sharedVQDUserAgent();
    agent.setIncludeZone(true);
    return agent.userAgentString();
}

void PeravoGrabber::clearDefaultUserAgent() { VQDUserAgent::sharedVQDUserAgent().invalidate(); }

std::string PeravoGrabber::updatePortForUrlString(const std::string& url) {
    std::string setting = shouldUsePortSetting();
    if (setting == "80" || (setting == "auto" && shouldUsePort80())) return switchPortForUrlString(url);
    return url;
}

std::string PeravoGrabber::switchPortForUrlString(const std::string& url) {
    const std::string withPort = std::string(kServiceDomain) + ":443";
    auto at = url.find(withPort);
    if (at == std::string::npos) return url;
    return url.substr(0, at) + kServiceDomain + url.substr(at + withPort.size());
}

bool PeravoGrabber::shouldUsePort80() {
    return platform::UserDefaults::standardUserDefaults().boolForKey(kShouldUsePort80DefaultsKey);
}

void PeravoGrabber::setShouldUsePort80(bool value) {
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    if (defaults.boolForKey(kShouldUsePort80DefaultsKey) == value) return;
    defaults.setBool(value, kShouldUsePort80DefaultsKey);
    defaults.synchronizeSoon();
}

void PeravoGrabber::networkActivityIndicatorVisible(bool visible) {
    if (visible)
        VQFNetworkActivityIndicator::beginNetworkActivity();
    else
        VQFNetworkActivityIndicator::endNetworkActivity();
}
