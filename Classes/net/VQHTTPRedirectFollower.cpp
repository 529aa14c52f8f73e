/*
 * Opens a connection and notes the address of each redirect offered, letting 301 and 302 go on. A
 * stop condition, an answer or a failure leads to finish, which hands the last noted address to
 * the delegate. A failure is therefore reported just like an arrival.
 */
#include "Classes/net/VQHTTPRedirectFollower.h"

#include "Classes/net/PeravoGrabber.h"
#include "library/VQFoundation/VQFURLParts.h"

using platform::URLConnection;
using platform::URLRequest;

void VQHTTPRedirectFollower::followHTTPRedirectsForURL(const std::string& url, const std::string& stopDomain) {
    lastURL_ = url;
    stopDomain_ = stopDomain;
    URLRequest request(url, URLRequest::CachePolicy::ReloadIgnoringLocalCacheData);
    request.setValueForHTTPHeaderField(PeravoGrabber::defaultUserAgent(), "User-Agent");

    // Held weakly, so the handlers do not keep alive the follower that holds their connection;
    // once it is gone, redirects pass unchanged and nothing is reported.
    std::weak_ptr<VQHTTPRedirectFollower> weak = weak_from_this();
    URLConnection::Handlers handlers;
    handlers.willSendRequest = [weak](URLConnection& c, const URLRequest& next, const platform::URLResponse& redirect) {
        auto self = weak.lock();
        return self ? self->willSendRequest(c, next, redirect) : std::optional<URLRequest>(next);
    };
    auto done = [weak] {
        if (auto self = weak.lock()) self->finish();
    };
    handlers.didReceiveResponse = [done](URLConnection&, const platform::URLResponse&) { done(); };
    handlers.didFinishLoading = [done](URLConnection&) { done(); };
    handlers.didFailWithError = [done](URLConnection&, const platform::Error&) { done(); };
    connection_ = URLConnection::start(request, std::move(handlers));
    if (!connection_) {
        // No request can be made of the text: the caller still hears the address it gave.
        platform::RunLoop::current().perform([self = shared_from_this()] { self->finish(); });
    }
}

std::optional<URLRequest> VQHTTPRedirectFollower::willSendRequest(URLConnection& connection, const URLRequest& request,
                                                                  const platform::URLResponse& redirect) {
    lastURL_ = request.url();
    auto parts = VQFURLParts::parse(lastURL_);
    bool inStopDomain = parts && parts->host == stopDomain_;
    if (inStopDomain || (redirect.statusCode != 301 && redirect.statusCode != 302)) {
        finish();
        connection.cancel();
    }
    return request; // after a cancel it is never sent
}

void VQHTTPRedirectFollower::finish() {
    // Several handlers can end here; the flag is set before the delegate is called and never
    // cleared, so one follower serves one link.
    if (completed_) return;
    completed_ = true;
    if (auto delegate = delegate_.lock()) delegate->httpRedirectFollower(*this, lastURL_);
}
