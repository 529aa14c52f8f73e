#pragma once

#include "platform/net/HTTPCookie.h"

#include <curl/curl.h>

#include <array>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

// The process's cookie jar: libcurl's cookie engine shared by every request, so answers set
// cookies that later requests send. Kept in memory for the life of the process.
class HTTPCookieStorage {
public:
    static HTTPCookieStorage& sharedHTTPCookieStorage();
    static void resetForTesting(); // forgets every cookie

    std::vector<HTTPCookie> cookies() const;
    // The cookies a request to the URL would carry.
    std::vector<HTTPCookie> cookiesForURL(const std::string& url) const;
    void setCookie(const HTTPCookie& cookie);
    void deleteCookie(const HTTPCookie& cookie); // by name, domain and path
    void removeAllCookies();

    CURLSH* curlShare() const { return share_; }

private:
    HTTPCookieStorage();
    void apply(const std::string& command) const;

    CURLSH* share_ = nullptr;
    mutable std::array<std::mutex, CURL_LOCK_DATA_LAST> locks_;
};

} // namespace platform
