/*
 * Signs requests with an HMAC-SHA256 keyed by the decoded client key. Signing a request builds
 * both headers first, which in turn encodes the signature, and an error at any step is passed up
 * unchanged. Nothing is kept between calls, so the shared instance holds no state to protect.
 */
#include "VQQuillo/VQAuthenticationManager.h"

#include "platform/foundation/Base64.h"
#include "platform/foundation/Hashing.h"
#include "platform/foundation/UUID.h"

#include <algorithm>
#include <cctype>

namespace {
std::string replaced(std::string text, char from, char to) {
    std::replace(text.begin(), text.end(), from, to);
    return text;
}
} // namespace

std::shared_ptr<VQAuthenticationManager> VQAuthenticationManager::instance() {
    static const auto shared = std::make_shared<VQAuthenticationManager>();
    return shared;
}

std::string VQAuthenticationManager::UUID() const {
    std::string text = platform::UUID().UUIDString();
    // The character is taken as unsigned because toupper is undefined for negative values other
    // than EOF.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

platform::Data VQAuthenticationManager::HMACSHA256ForMessage(const std::string& message, const platform::Data& key) const {
    return platform::Hashing::hmacSha256(key, platform::Data(message.begin(), message.end()));
}

// Maps the URL-safe alphabet to the standard one, decodes the key, signs, and maps the result
// back. A key of "-_8=" is decoded as "+/8=", the bytes FB FF. Only those two characters are
// swapped, so any padding in the signature stays.
platform::Result<std::string> VQAuthenticationManager::encode(const std::string& clientKey, const std::string& message) const {
    auto key = platform::Base64::decodeStrict(replaced(replaced(clientKey, '-', '+'), '_', '/'));
    if (!key) {
        return platform::Error(kErrorDomain, InvalidClientKey, "The client key is not URL-safe Base64");
    }
    std::string signature = platform::Base64::encode(HMACSHA256ForMessage(message, *key));
    return replaced(replaced(signature, '+', '-'), '/', '_');
}

platform::Result<VQAuthenticationManager::Headers>
VQAuthenticationManager::authenticationHeadersForRequestID(const std::string& requestID, const std::string& userID,
                                                           const std::string& clientID, const std::string& clientKey,
                                                           const std::string& timestamp) const {
    // User "u1", request "r1" and timestamp "100" give the header "u1;r1" and the signed text
    // "u1;r1100", with no separator before the timestamp. For client "c1" the second header is
    // "c1;100;" and then the signature.
    const std::string requestAuthentication = userID + ";" + requestID;
    auto signature = encode(clientKey, requestAuthentication + timestamp);
    if (!signature) {
        return signature.error();
    }
    return Headers{{"Quillo-Request-Authentication", requestAuthentication},
                   {"Quillo-Client-Authentication", clientID + ";" + timestamp + ";" + *signature}};
}

platform::Status VQAuthenticationManager::signRequest(platform::URLRequest& request, const std::string& requestID,
                                                      const std::string& userID, const std::string& clientID,
                                                      const std::string& clientKey, const std::string& timestamp) const {
    auto headers = authenticationHeadersForRequestID(requestID, userID, clientID, clientKey, timestamp);
    if (!headers) {
        return headers.error();
    }
    // Reached only when both headers exist, so a failure cannot leave the request half signed.
    for (const auto& [name, value] : *headers) {
        request.addValueForHTTPHeaderField(value, name);
    }
    return {};
}
