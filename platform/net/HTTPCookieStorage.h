#pragma once

#include "platform/net/HTTPCookie.h"

#include <memory>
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

    // Lets a libcurl easy handle (CURL*) send and store this jar's cookies.
    void attachTo(void* curlEasyHandle) const;

private:
    HTTPCookieStorage();
    ~HTTPCookieStorage();
    void apply(const std::string& command) const;

    // libcurl's share handle and its locks, kept out of this header.
    struct Share;
    std::unique_ptr<Share> share_;
};

} // namespace platform
