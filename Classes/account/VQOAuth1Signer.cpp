#include "Classes/account/VQOAuth1Signer.h"

#include "library/VQFoundation/NSString+VQF.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/Date.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <algorithm>
#include <cctype>

std::string VQOAuth1Signer::percentEncode(const std::string& text) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 15];
        }
    }
    return out;
}

VQOAuth1Signer::Parameters VQOAuth1Signer::decodeForm(const std::string& text) {
    Parameters pairs;
    std::size_t start = 0;
    while (start <= text.size() && !text.empty()) {
        const std::size_t end = std::min(text.find('&', start), text.size());
        const std::string piece = text.substr(start, end - start);
        if (!piece.empty()) {
            const auto equals = piece.find('=');
            const std::string name = piece.substr(0, equals);
            const std::string value = equals == std::string::npos ? "" : piece.substr(equals + 1);
            pairs.emplace_back(stringByURLDecoding(name).value_or(name), stringByURLDecoding(value).value_or(value));
        }
        start = end + 1;
    }
    return pairs;
}

std::optional<std::string> VQOAuth1Signer::signatureBaseString(const std::string& method, const std::string& url,
                                                               const Parameters& parameters) {
    std::string lower = url;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const bool https = lower.rfind("https://", 0) == 0;
    if (!https && lower.rfind("http://", 0) != 0) return std::nullopt;
    const std::size_t authorityStart = https ? 8 : 7;
    const std::size_t pathStart = std::min(url.find_first_of("/?#", authorityStart), url.size());
    std::string authority = lower.substr(authorityStart, pathStart - authorityStart);
    // The default port is left out of the base string.
    if ((https && authority.ends_with(":443")) || (!https && authority.ends_with(":80"))) authority.resize(authority.rfind(':'));
    const std::size_t queryStart = std::min(url.find_first_of("?#", pathStart), url.size());
    std::string path = url.substr(pathStart, queryStart - pathStart);
    if (path.empty()) path = "/";
    Parameters all = parameters;
    if (queryStart < url.size() && url[queryStart] == '?') {
        const std::size_t fragment = std::min(url.find('#', queryStart), url.size());
        for (auto& pair : decodeForm(url.substr(queryStart + 1, fragment - queryStart - 1))) all.push_back(std::move(pair));
    }
    std::vector<std::pair<std::string, std::string>> encoded;
    for (const auto& [name, value] : all) encoded.emplace_back(percentEncode(name), percentEncode(value));
    std::sort(encoded.begin(), encoded.end());
    std::string normalized;
    for (const auto& [name, value] : encoded) normalized += (normalized.empty() ? "" : "&") + name + "=" + value;
    std::string upper = method;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper + "&" + percentEncode((https ? "https://" : "http://") + authority + path) + "&" + percentEncode(normalized);
}

std::string VQOAuth1Signer::signature(const std::string& baseString, const platform::Secret& consumerSecret,
                                      const platform::Secret& tokenSecret) {
    const std::string key = percentEncode(consumerSecret.reveal()) + "&" + percentEncode(tokenSecret.reveal());
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha1(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(baseString.data()),
         baseString.size(), digest, &length);
    return platform::Base64::encode(platform::Data(digest, digest + length));
}

std::optional<std::string> VQOAuth1Signer::authorizationHeader(const std::string& method, const std::string& url,
                                                               const Parameters& formBody, const Credentials& credentials,
                                                               const Parameters& extra, std::optional<std::string> nonce,
                                                               std::optional<std::int64_t> timestamp) {
    if (!nonce) {
        unsigned char bytes[16];
        if (RAND_bytes(bytes, sizeof bytes) != 1) return std::nullopt;
        static const char* digits = "0123456789abcdef";
        nonce.emplace();
        for (const unsigned char b : bytes) {
            *nonce += digits[b >> 4];
            *nonce += digits[b & 15];
        }
    }
    if (!timestamp) timestamp = static_cast<std::int64_t>(platform::Date::now().timeIntervalSince1970());
    Parameters protocol = {{"oauth_consumer_key", credentials.consumerKey},
                           {"oauth_nonce", *nonce},
                           {"oauth_signature_method", "HMAC-SHA1"},
                           {"oauth_timestamp", std::to_string(*timestamp)},
                           {"oauth_version", "1.0"}};
    if (credentials.token) protocol.emplace_back("oauth_token", *credentials.token);
    for (const auto& pair : extra) protocol.push_back(pair);
    Parameters signed_ = protocol;
    signed_.insert(signed_.end(), formBody.begin(), formBody.end());
    const auto base = signatureBaseString(method, url, signed_);
    if (!base) return std::nullopt;
    protocol.emplace_back("oauth_signature", signature(*base, credentials.consumerSecret, credentials.tokenSecret));
    std::sort(protocol.begin(), protocol.end());
    std::string header = "OAuth ";
    for (std::size_t i = 0; i < protocol.size(); ++i)
        header += (i ? ", " : "") + percentEncode(protocol[i].first) + "=\"" + percentEncode(protocol[i].second) + "\"";
    return header;
}
