/*
 * Builds account request URLs and sends them, with an optional XML body, through a document
 * fetcher. A request marked as carrying a secret goes out only if its final URL passes
 * mayCarrySecrets(). On answers, cookies are written to disk before the caller's completion runs.
 */
#include "Classes/account/VQAccountRequest.h"

#include "Classes/account/VQAccountsManager.h"
#include "library/VQFoundation/NSString+VQF.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/net/HTTPCookieStorage.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cctype>

namespace {

std::string lowercasedText(std::string text) {
    // The unsigned char parameter matters: tolower on a negative char, as UTF-8 bytes can be, is
    // undefined.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool isLoopbackHost(const std::string& host) {
    if (host == "localhost" || host == "[::1]") return true;
    in_addr address{};
    return inet_pton(AF_INET, host.c_str(), &address) == 1 && (ntohl(address.s_addr) >> 24) == 127;
}

} // namespace

// Allows https to any host, but plain http only to this machine. Other schemes are refused.
bool VQAccountRequest::mayCarrySecrets(const std::string& url) {
    const std::string text = lowercasedText(url);
    std::string rest;
    if (text.rfind("https://", 0) == 0) {
        rest = text.substr(8);
    } else if (text.rfind("http://", 0) == 0) {
        rest = text.substr(7);
    } else {
        return false;
    }
    // The authority ends at the first slash, question mark or hash; with none of them,
    // find_first_of gives npos and the whole rest is taken.
    const std::string authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.empty() || authority.find('@') != std::string::npos) return false;
    if (text.rfind("https://", 0) == 0) return true;
    std::string host = authority;
    if (host.front() == '[') {
        // Bracketed addresses contain colons, so they are cut at the bracket: "[::1]:8080" gives
        // "[::1]". Without a closing bracket, npos + 1 wraps to 0, and the empty host is refused.
        host = host.substr(0, host.find(']') + 1);
    } else if (const auto colon = host.rfind(':'); colon != std::string::npos) {
        host.resize(colon);
    }
    return isLoopbackHost(host);
}

std::string VQAccountRequest::methodURL(const std::string& method, const platform::Dictionary& query) {
    platform::Dictionary parameters = query;
    // Set after copying the query, so it replaces any "method" entry the caller passed.
    parameters["method"] = platform::Value(method);
    return stringByAppendingURLQueryParameters_vqf(VQAccountsManager::sharedManager()->baseURL().value_or(""), parameters);
}

std::shared_ptr<VQDXMLDocumentFetcher> VQAccountRequest::send(const std::string& method, const platform::Dictionary& query,
                                                              const std::optional<platform::Dictionary>& body, bool carriesSecret,
                                                              VQDXMLDocumentFetcher::CompletionHandler completion) {
    const std::string url = methodURL(method, query);
    // Tests the finished URL, the same string the fetcher gets. With no base URL there is no
    // scheme at its start, so a secret isn't sent.
    if (carriesSecret && !mayCarrySecrets(url)) {
        // Queued rather than called directly, so the completion doesn't run inside send(). The
        // caller gets null back first and the error afterwards.
        platform::DispatchQueue::main()->async([completion = std::move(completion)] {
            completion(nullptr,
                       platform::Error(kInsecureTransportDomain, 1, "refused to send a secret over an unprotected connection"));
        });
        return nullptr;
    }
    // Cookies the answer set are kept on disk before anyone acts on the answer.
    completion = [completion = std::move(completion)](std::shared_ptr<VQDDataDocument> document,
                                                      std::optional<platform::Error> error) {
        (void)platform::HTTPCookieStorage::sharedHTTPCookieStorage().synchronize(); // a failed write keeps the last copy
        // Must follow the synchronize call: a completion that acts on a new session could
        // otherwise run before its cookies are on disk.
        completion(std::move(document), std::move(error));
    };
    auto fetcher = VQDXMLDocumentFetcher::fetcher();
    // Tests for presence, not content: an empty dictionary still sends a document with an empty
    // "user_info" root, while nullopt sends none.
    if (body) {
        auto root = VQDDataElement::dataElementWithName("user_info", *body);
        fetcher->fetchDocumentFromURLString(url, VQDDataDocument::documentWithRootElement(std::move(root)),
                                            std::move(completion));
    } else {
        fetcher->fetchDocumentFromURLString(url, std::move(completion));
    }
    return fetcher;
}
