#pragma once

#include "platform/system/Secret.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// OAuth 1.0a request signing (HMAC-SHA1): the value of a request's "Authorization" header from
// its method, URL, form body, the consumer's key and secret and the token pair. Nonces come from
// the system's random source; the secrets never appear in the header or any text it makes.
class VQOAuth1Signer {
public:
    using Parameters = std::vector<std::pair<std::string, std::string>>;

    struct Credentials {
        std::string consumerKey;
        platform::Secret consumerSecret;
        std::optional<std::string> token;
        platform::Secret tokenSecret;
    };

    // "OAuth " and the protocol parameters with the signature; `extra` adds protocol
    // parameters such as "oauth_callback" or "oauth_verifier". Nonce and timestamp are fresh
    // unless given (tests). None when the URL is not http(s) or no random bytes are to be had.
    static std::optional<std::string> authorizationHeader(const std::string& method, const std::string& url,
                                                          const Parameters& formBody, const Credentials& credentials,
                                                          const Parameters& extra = {},
                                                          std::optional<std::string> nonce = std::nullopt,
                                                          std::optional<std::int64_t> timestamp = std::nullopt);

    // The pieces, for tests and for servers that check a signature.
    static std::string percentEncode(const std::string& text);
    static std::optional<std::string> signatureBaseString(const std::string& method, const std::string& url,
                                                          const Parameters& parameters);
    static std::string signature(const std::string& baseString, const platform::Secret& consumerSecret,
                                 const platform::Secret& tokenSecret);
    // A query or form body as decoded pairs, in order ("+" is a blank).
    static Parameters decodeForm(const std::string& text);
};
