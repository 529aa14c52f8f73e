#pragma once

#include "platform/net/HTTPCookie.h"

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The process's cookie jar: libcurl's cookie engine shared by every request, so answers set
// cookies that later requests send. With a persistent file, the cookies that have an expiry
// are read from it at once and written back (0600) on every change made here and on
// synchronize(); session cookies live only as long as the process. A write lays this process's
// changes since its last read or write over what the file holds then, so a cookie another
// process (a command beside the window) saved or removed meanwhile stays so, here too.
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

    // Reads the jar's file (a missing one is an empty jar) and keeps it from now on; none stops.
    void setPersistentFile(std::optional<std::filesystem::path> file);
    // Writes the persistent cookies to the file, if there is one.
    [[nodiscard]] bool synchronize() const;

    // Lets a libcurl easy handle (CURL*) send and store this jar's cookies.
    void attachTo(void* curlEasyHandle) const;

private:
    HTTPCookieStorage();
    ~HTTPCookieStorage();
    void apply(const std::string& command) const;
    // The jar's cookies that have an expiry, as file lines by name, domain and path.
    std::map<std::string, std::string> persistentLines() const;
    static std::map<std::string, std::string> linesInFile(const std::filesystem::path& file);

    // libcurl's share handle and its locks, kept out of this header.
    struct Share;
    std::unique_ptr<Share> share_;
    mutable std::mutex fileMutex_;
    std::optional<std::filesystem::path> file_;
    // What the file held when this process last read or wrote it: the jar's difference from it is
    // this process's own changes.
    mutable std::map<std::string, std::string> saved_;
};

} // namespace platform
