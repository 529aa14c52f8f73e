#pragma once

#include "VQQuillo/VQMainQueue.h"
#include "platform/foundation/Result.h"
#include "platform/net/URLRequest.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

// Signs the SDK's requests: a fresh request ID, the "Quillo-Request-Authentication" and
// "Quillo-Client-Authentication" headers, and the keyed signature (URL-safe Base64 of the
// HMAC-SHA256 under the client key) that also answers the WebSocket nonce. Stateless.
//
// A client key that is not clean Base64 is refused with an error: signing with an empty key
// would send a request that looks signed and is not. The key is never logged.
class VQ_EXPORT VQAuthenticationManager {
public:
    static constexpr const char* kErrorDomain = "VQAuthenticationManagerErrorDomain";
    enum ErrorCode { InvalidClientKey = 1 };
    using Headers = std::map<std::string, std::string>;

    static std::shared_ptr<VQAuthenticationManager> instance();

    std::string requestID() const { return UUID(); }
    // Upper-case canonical text of a fresh random UUID.
    std::string UUID() const;

    // The timestamp is written as its decimal digits.
    platform::Result<Headers> authenticationHeadersForRequestID(const std::string& requestID, const std::string& userID,
                                                                const std::string& clientID, const std::string& clientKey,
                                                                const std::string& timestamp) const;
    platform::Result<Headers> authenticationHeadersForRequestID(const std::string& requestID, const std::string& userID,
                                                                const std::string& clientID, const std::string& clientKey,
                                                                std::int64_t timestamp) const {
        return authenticationHeadersForRequestID(requestID, userID, clientID, clientKey, std::to_string(timestamp));
    }
    // Adds both headers (a header already there gets the value appended after a comma); on an
    // error the request is left as it was.
    [[nodiscard]] platform::Status signRequest(platform::URLRequest& request, const std::string& requestID,
                                               const std::string& userID, const std::string& clientID,
                                               const std::string& clientKey, const std::string& timestamp) const;
    // The URL-safe signature of the message's UTF-8 bytes under the URL-safe Base64 key.
    platform::Result<std::string> encode(const std::string& clientKey, const std::string& message) const;
    platform::Data HMACSHA256ForMessage(const std::string& message, const platform::Data& key) const;
};
