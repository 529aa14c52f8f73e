#pragma once

#include "platform/foundation/Operation.h"

#include <optional>
#include <string>

// One tracking pixel: a GET that ignores cached data, sent from the queue's thread, which waits
// for the answer (at most kTimeout). The maker's own hosts get the application's User-Agent,
// others the system's. The answer and any error are dropped.
class VQAdPixelOperation : public platform::Operation {
public:
    static constexpr double kTimeout = 30;

    explicit VQAdPixelOperation(std::string url) : url_(std::move(url)) {}
    void main() override;

    // The host name of an http(s) URL, lower-cased; none for any other URL.
    static std::optional<std::string> webHost(const std::string& url);
    // The maker's domains and their subdomains: a host that merely contains a maker's name is not.
    static bool isMakerHost(const std::string& host);
    // The User-Agent to send, none for the system's own.
    static std::optional<std::string> userAgentForURL(const std::string& url);

private:
    std::string url_;
};
