#pragma once

#include "Classes/net/VQHTTPRedirectFollowerDelegate.h"
#include "platform/net/URLConnection.h"

#include <memory>
#include <string>

// Resolves a redirecting link to the address it leads to without loading that address: follows
// 301 and 302 redirects and stops at the first redirect into the stop domain, any other
// redirect, an answer or a failure. Reports exactly once, on the thread that started it.
class VQHTTPRedirectFollower : public std::enable_shared_from_this<VQHTTPRedirectFollower> {
public:
    void setDelegate(std::weak_ptr<VQHTTPRedirectFollowerDelegate> delegate) { delegate_ = std::move(delegate); }
    void followHTTPRedirectsForURL(const std::string& url, const std::string& stopDomain);
    void finish();

    bool completed() const { return completed_; }
    const std::string& lastURL() const { return lastURL_; }

private:
    std::optional<platform::URLRequest> willSendRequest(platform::URLConnection& connection, const platform::URLRequest& request,
                                                        const platform::URLResponse& redirect);

    bool completed_ = false;
    std::weak_ptr<VQHTTPRedirectFollowerDelegate> delegate_;
    std::shared_ptr<platform::URLConnection> connection_;
    std::string lastURL_;
    std::string stopDomain_;
};
