/*
 * Plays a social network's OAuth 1.0a server and a few of its account calls. A client gets a
 * request token, the user reads a PIN from the browser pages, and the client trades both for an
 * access token; a device account's token can instead be traded through reverse auth, without a
 * PIN. Apart from the two browser pages, a request must pass verify(), which recomputes its
 * HMAC-SHA1 signature. tokens_ holds request and access tokens, told apart by the access flag, and
 * the mutex guards it together with the consumer, the reverse auth parameters and the posts.
 */
#include "tools/service/SocialNetworkHandler.h"

#include "tools/service/ServiceRouter.h"
#include "tools/service/ServiceTokens.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace service {

namespace {

using SocialPairs = std::vector<std::pair<std::string, std::string>>;

// A query or form body as decoded pairs ("+" is a blank).
SocialPairs socialFormPairs(const std::string& text) {
    SocialPairs pairs;
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = std::min(text.find('&', start), text.size());
        const auto piece = text.substr(start, end - start);
        // "a=1&&b" gives ("a", "1") and ("b", ""): the empty piece is dropped, and a name without
        // "=" keeps an empty value.
        if (!piece.empty()) {
            const auto equals = piece.find('=');
            pairs.emplace_back(percentDecode(piece.substr(0, equals)),
                               equals == std::string::npos ? std::string() : percentDecode(piece.substr(equals + 1)));
        }
        start = end + 1;
    }
    return pairs;
}

// The protocol parameters of an "OAuth ..." header, decoded.
std::optional<SocialPairs> socialHeaderPairs(const std::string& header) {
    if (header.rfind("OAuth ", 0) != 0) return std::nullopt;
    SocialPairs pairs;
    const std::string rest = header.substr(6);
    std::size_t start = 0;
    while (start < rest.size()) {
        // Pieces are cut at commas before quotes are looked at, so a comma inside a value must
        // arrive as %2C.
        auto end = std::min(rest.find(',', start), rest.size());
        std::string piece = rest.substr(start, end - start);
        piece.erase(0, piece.find_first_not_of(' '));
        const auto equals = piece.find("=\"");
        // A piece needs "=" and two quotes. For a="b" the "=" is at 1 and the size is 5, so the
        // value is 5 - 1 - 3 = 1 character from position 3. One malformed piece refuses the whole
        // header.
        if (equals == std::string::npos || piece.size() < equals + 3 || piece.back() != '"') return std::nullopt;
        // Header values are percent-encoded only: a "+" stays a "+".
        auto decode = [](const std::string& part) {
            std::string kept;
            for (char c : part) kept += c == '+' ? std::string("%2B") : std::string(1, c);
            return percentDecode(kept);
        };
        pairs.emplace_back(decode(piece.substr(0, equals)), decode(piece.substr(equals + 2, piece.size() - equals - 3)));
        start = end + 1;
    }
    return pairs;
}

std::string socialValue(const SocialPairs& pairs, const std::string& name) {
    for (const auto& [key, value] : pairs)
        if (key == name) return value;
    return {};
}

void socialRespond(ServiceExchange& exchange, int status, const char* type, const std::string& body) {
    exchange.respond(status, type, asBytes(body));
}

void socialError(ServiceExchange& exchange, int status, int code, const char* message) {
    socialRespond(exchange, status, "application/json",
                  "{\"errors\":[{\"code\":" + std::to_string(code) + ",\"message\":\"" + message + "\"}]}");
}

} // namespace

bool SocialNetworkHandler::handles(const ServiceRequest& request) const {
    return request.path.rfind("/oauth/", 0) == 0 || request.path.rfind("/1.1/", 0) == 0;
}

void SocialNetworkHandler::setConsumer(std::string key, std::string secret) {
    std::lock_guard lock(mutex_);
    consumerKey_ = std::move(key);
    consumerSecret_ = std::move(secret);
}

std::optional<std::pair<std::string, std::string>> SocialNetworkHandler::consumer() const {
    std::lock_guard lock(mutex_);
    // An empty key means that no consumer is set, and verify() then refuses every signed request.
    if (consumerKey_.empty()) return std::nullopt;
    return std::make_pair(consumerKey_, consumerSecret_);
}

void SocialNetworkHandler::acceptAccessToken(const std::string& token, const std::string& secret) {
    std::lock_guard lock(mutex_);
    tokens_[token] = Token{secret, true, {}, {}};
}

std::pair<std::string, std::string> SocialNetworkHandler::issueDeviceAccountToken() {
    std::lock_guard lock(mutex_);
    const std::string token = randomServiceToken("dv-");
    tokens_[token] = Token{randomServiceToken("ds-"), true, {}, {}};
    return {token, tokens_[token].secret};
}

std::vector<std::pair<std::string, std::string>> SocialNetworkHandler::posts() const {
    std::lock_guard lock(mutex_);
    return posts_;
}

std::string SocialNetworkHandler::signatureBaseString(const std::string& method, const std::string& url,
                                                      std::vector<std::pair<std::string, std::string>> parameters) {
    SocialPairs encoded;
    for (const auto& [name, value] : parameters)
        encoded.emplace_back(percentEncodeUnreserved(name), percentEncodeUnreserved(value));
    // Sorting comes after encoding because OAuth 1.0a orders parameters by their encoded bytes;
    // the other way round, some names would give a different signature.
    std::sort(encoded.begin(), encoded.end());
    std::string normalized;
    for (const auto& [name, value] : encoded) normalized += (normalized.empty() ? "" : "&") + name + "=" + value;
    // The joined parameters are encoded a second time: b=2 and a="x y" become a=x%20y&b=2, and
    // then a%3Dx%2520y%26b%3D2 in the base string.
    return method + "&" + percentEncodeUnreserved(url) + "&" + percentEncodeUnreserved(normalized);
}

std::string SocialNetworkHandler::hmacSha1Base64(const std::string& key, const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // A SHA-1 digest has 20 bytes, so the result is 28 characters. A failed HMAC gives an empty
    // text, which verify() refuses rather than compares.
    if (!HMAC(EVP_sha1(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(text.data()),
              text.size(), digest, &length))
        return {};
    return base64(std::string(reinterpret_cast<const char*>(digest), length));
}

std::string SocialNetworkHandler::base64(const std::string& bytes) {
    // Each group of up to 3 bytes takes 4 characters, plus 1 for the NUL that EVP_EncodeBlock()
    // writes: 20 bytes need 4 * 7 + 1 = 29. The resize below cuts the NUL off again.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
    return out;
}

// The caller must hold the mutex, since the consumer and tokens_ are read here without locking.
// The result is the token the request was signed with. It is present but empty when the request
// names none, as when a client first asks for a request token, so test the optional and not the
// text.
std::optional<std::string> SocialNetworkHandler::verify(const ServiceRequest& request, const std::string& body) const {
    if (consumerKey_.empty()) return std::nullopt;
    auto protocol = socialHeaderPairs(request.headers.get("Authorization").value_or(""));
    if (!protocol || socialValue(*protocol, "oauth_consumer_key") != consumerKey_ ||
        socialValue(*protocol, "oauth_signature_method") != "HMAC-SHA1")
        return std::nullopt;
    const std::string token = socialValue(*protocol, "oauth_token");
    std::string tokenSecret;
    if (!token.empty()) {
        auto found = tokens_.find(token);
        if (found == tokens_.end()) return std::nullopt;
        // Request tokens sign their exchange without their secret, as the client keeps none.
        if (found->second.access) tokenSecret = found->second.secret;
    }
    SocialPairs signedPairs;
    std::string signature;
    for (auto& pair : *protocol) {
        // The signature cannot cover itself, so it alone is left out; the header's other pairs,
        // the query's and the body's are all signed.
        if (pair.first == "oauth_signature")
            signature = pair.second;
        else
            signedPairs.push_back(pair);
    }
    const auto question = request.target.find('?');
    if (question != std::string::npos)
        for (auto& pair : socialFormPairs(request.target.substr(question + 1))) signedPairs.push_back(pair);
    for (auto& pair : socialFormPairs(body)) signedPairs.push_back(pair);
    // The client must sign with the http scheme and the very Host it sends. The query is left out
    // of the URL, as its pairs are signed as parameters.
    const std::string url = "http://" + request.headers.get("Host").value_or("") + request.path;
    const auto expected = hmacSha1Base64(percentEncodeUnreserved(consumerSecret_) + "&" + percentEncodeUnreserved(tokenSecret),
                                         signatureBaseString(request.method, url, signedPairs));
    if (expected.empty() || expected != signature) return std::nullopt;
    return token;
}

void SocialNetworkHandler::handle(ServiceExchange& exchange) {
    const auto& request = exchange.request();
    // The pages a browser opens carry no signature: the authorisation form, and the PIN page
    // its "allow" button leads to (its "cancel" button to a page that says so).
    if (request.method == "GET" && request.path == "/oauth/authenticate") {
        // The token is echoed into an HTML attribute, so its quotes and angle brackets must be
        // escaped.
        const auto token = escapeAttribute(request.parameter("oauth_token").value_or(""));
        return socialRespond(exchange, 200, "text/html; charset=utf-8",
                             "<html><head><title>Authorize</title></head><body><form action=\"/oauth/authorize\" "
                             "method=\"post\"><input type=\"hidden\" name=\"oauth_token\" value=\"" +
                                 token +
                                 "\"><p>Authorize Varnello to use your account?</p><input type=\"submit\" name=\"allow\" "
                                 "value=\"Authorize app\"><input type=\"submit\" name=\"cancel\" value=\"Cancel\"></form>"
                                 "</body></html>");
    }
    if (request.method == "POST" && request.path == "/oauth/authorize") {
        auto read = readSmallBody(exchange, kMaxBody, "SocialNetworkHandler");
        if (!read) return;
        const auto form = socialFormPairs(*read);
        // A browser sends only the button that was pressed, so a "cancel" field means the user
        // declined.
        if (std::any_of(form.begin(), form.end(), [](const auto& pair) { return pair.first == "cancel"; }))
            return socialRespond(exchange, 200, "text/html; charset=utf-8",
                                 "<html><body><p>Sign-in cancelled.</p></body></html>");
        std::lock_guard lock(mutex_);
        auto found = tokens_.find(socialValue(form, "oauth_token"));
        if (found == tokens_.end() || found->second.access) return socialRespond(exchange, 404, "text/plain", "");
        return socialRespond(exchange, 200, "text/html; charset=utf-8",
                             "<html><body><p>Enter this PIN in the app:</p><code>" + found->second.pin + "</code></body></html>");
    }
    std::string body;
    if (request.method == "POST") {
        // The signature covers the body, so it is read whole before verify(), and before the lock,
        // so that a slow client does not hold up others.
        auto read = readSmallBody(exchange, kMaxBody, "SocialNetworkHandler");
        if (!read) return;
        body = std::move(*read);
    }
    // Held to the end, so that no other request can remove or spend the verified token before this
    // one acts on it.
    std::lock_guard lock(mutex_);
    const auto token = verify(request, body);
    if (!token) return socialError(exchange, 401, 32, "Could not authenticate you.");
    const auto form = socialFormPairs(body);
    const auto query = request.target.find('?') == std::string::npos
                           ? SocialPairs{}
                           : socialFormPairs(request.target.substr(request.target.find('?') + 1));
    // This must come before the plain request_token branch, which has the same path and does not
    // look at the mode. The token made here is kept out of tokens_, so it cannot sign requests
    // itself.
    if (request.method == "POST" && request.path == "/oauth/request_token" &&
        socialValue(form, "x_auth_mode") == "reverse_auth") {
        const std::string made = randomServiceToken("rv-");
        reverseAuthParameters_[made] = true;
        return socialRespond(exchange, 200, "text/plain",
                             "OAuth oauth_consumer_key=\"" + consumerKey_ + "\", oauth_token=\"" + made + "\"");
    }
    if (request.method == "POST" && request.path == "/oauth/access_token" &&
        !socialValue(form, "x_reverse_auth_parameters").empty()) {
        // Signed by a device account's own pair, for this consumer, with parameters issued once.
        const auto parameters = socialHeaderPairs(socialValue(form, "x_reverse_auth_parameters"));
        auto device = tokens_.find(*token);
        // The erase comes last, so the parameters are used up only when the other checks pass. It
        // returns 0 for a token that was not issued or is already spent, which makes each one good
        // for a single exchange.
        if (!parameters || device == tokens_.end() || !device->second.access ||
            socialValue(form, "x_reverse_auth_target") != consumerKey_ ||
            !reverseAuthParameters_.erase(socialValue(*parameters, "oauth_token")))
            return socialError(exchange, 401, 32, "Invalid reverse auth parameters.");
        const std::string access = randomServiceToken("ac-");
        tokens_[access] = Token{randomServiceToken("as-"), true, {}, {}};
        return socialRespond(exchange, 200, "text/plain",
                             "oauth_token=" + access + "&oauth_token_secret=" + tokens_[access].secret +
                                 "&user_id=1&screen_name=varnello_listener");
    }
    if (request.method == "POST" && request.path == "/oauth/request_token") {
        const std::string made = randomServiceToken("rq-");
        char pin[8];
        // Seven digits and the NUL fill the buffer of 8. Leading zeros are kept, so a remainder of
        // 4821 becomes "0004821".
        std::snprintf(pin, sizeof pin, "%07u", static_cast<unsigned>(std::hash<std::string>{}(made) % 10000000));
        tokens_[made] = Token{randomServiceToken("rs-"), false, pin, {}};
        return socialRespond(exchange, 200, "text/plain",
                             "oauth_token=" + made + "&oauth_token_secret=" + tokens_[made].secret +
                                 "&oauth_callback_confirmed=true");
    }
    if (request.method == "POST" && request.path == "/oauth/access_token") {
        auto found = tokens_.find(*token);
        // A wrong PIN leaves the request token in place for another try; the right one removes it,
        // so it can be traded once. An access token is refused here.
        if (found == tokens_.end() || found->second.access || found->second.pin != socialValue(form, "oauth_verifier"))
            return socialError(exchange, 401, 32, "Invalid request token or verifier.");
        tokens_.erase(found);
        const std::string access = randomServiceToken("ac-");
        tokens_[access] = Token{randomServiceToken("as-"), true, {}, {}};
        return socialRespond(exchange, 200, "text/plain",
                             "oauth_token=" + access + "&oauth_token_secret=" + tokens_[access].secret +
                                 "&user_id=1&screen_name=varnello_listener");
    }
    // From here on an access token is needed. A request token, or a request signed without any
    // token, can pass the signature check but stops here.
    auto account = tokens_.find(*token);
    if (account == tokens_.end() || !account->second.access) return socialError(exchange, 401, 89, "Invalid or expired token.");
    if (request.method == "GET" && request.path == "/1.1/account/settings.json")
        return socialRespond(exchange, 200, "application/json", "{\"screen_name\":\"varnello_listener\",\"language\":\"en\"}");
    if (request.method == "GET" && request.path == "/1.1/geo/search.json") {
        // One city near the origin of the test data; elsewhere no city, only a neighbourhood.
        const bool city = std::abs(std::atof(socialValue(query, "lat").c_str()) - 52.5) < 1;
        return socialRespond(exchange, 200, "application/json",
                             std::string("{\"result\":{\"places\":[{\"id\":\"n-1\",\"place_type\":\"neighborhood\"}") +
                                 (city ? ",{\"id\":\"c-berlin\",\"place_type\":\"city\"}" : "") + "]}}");
    }
    if (request.method == "POST" && request.path == "/1.1/statuses/update.json") {
        const std::string status = socialValue(form, "status");
        if (status.size() > kMaxStatus) return socialError(exchange, 403, 186, "Status is over the length limit.");
        // Only this token's previous status is compared, so posting A, B and A again goes through.
        // lastStatus starts empty, so an empty first post counts as a duplicate.
        if (status == account->second.lastStatus) return socialError(exchange, 403, 187, "Status is a duplicate.");
        account->second.lastStatus = status;
        posts_.emplace_back(status, socialValue(form, "place_id"));
        // The ID is the number of posts kept so far, from all tokens together: the first gets 1.
        return socialRespond(exchange, 200, "application/json",
                             "{\"id\":" + std::to_string(posts_.size()) + ",\"text\":" + jsonString(status) + "}");
    }
    socialRespond(exchange, 404, "application/json", "{\"errors\":[{\"code\":34,\"message\":\"Not found.\"}]}");
}

} // namespace service
