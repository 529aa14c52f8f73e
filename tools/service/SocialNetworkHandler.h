#pragma once

#include "tools/service/ServiceHandler.h"

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace service {

// The second social network's API on the loopback: the OAuth 1.0a out-of-band sign-in (request
// token, authorisation page, a PIN page, access token), account settings, city search and status
// posts (errors 89, 186, 187). Every request must carry a valid HMAC-SHA1 signature for the
// consumer the test sets; without one set, every request is refused.
class SocialNetworkHandler : public ServiceHandler {
public:
    static constexpr std::size_t kMaxBody = 16 * 1024;
    static constexpr std::size_t kMaxStatus = 280;

    bool handles(const ServiceRequest& request) const override;
    void handle(ServiceExchange& exchange) override;

    void setConsumer(std::string key, std::string secret);
    // The consumer set, as key and secret; none before one is set.
    std::optional<std::pair<std::string, std::string>> consumer() const;
    // An access pair as a device's stored account holds one (token, secret), for tests.
    std::pair<std::string, std::string> issueDeviceAccountToken();
    // Takes a pair issued before this service started (an account's stored link) as valid.
    void acceptAccessToken(const std::string& token, const std::string& secret);
    // The statuses posted, with their place ("" when none), for tests.
    std::vector<std::pair<std::string, std::string>> posts() const;

    // The signature base string of a request (RFC 5849, 3.4.1) from its parts.
    static std::string signatureBaseString(const std::string& method, const std::string& url,
                                           std::vector<std::pair<std::string, std::string>> parameters);
    static std::string hmacSha1Base64(const std::string& key, const std::string& text);
    static std::string base64(const std::string& bytes);

private:
    struct Token {
        std::string secret;
        bool access = false;
        std::string pin;        // request tokens: the verifier the PIN page shows
        std::string lastStatus; // access tokens: the last status posted
    };
    // The token the request was signed with ("" for none), or none when the signature fails.
    std::optional<std::string> verify(const ServiceRequest& request, const std::string& body) const; // mutex_ held

    mutable std::mutex mutex_;
    std::string consumerKey_;
    std::string consumerSecret_;
    std::map<std::string, Token> tokens_;
    std::map<std::string, bool> reverseAuthParameters_; // issued, not yet used
    std::vector<std::pair<std::string, std::string>> posts_;
};

} // namespace service
