#pragma once

#include "Classes/net/VQDDataDocument.h"
#include "Classes/net/VQDXMLDocumentFetcher.h"
#include "platform/foundation/Value.h"

#include <memory>
#include <string>

// One request of the account server: the method on the accounts manager's base URL, with a
// "user_info" body when attributes are given (a POST), else a GET. A body that carries a
// password, token or secret goes only to https or to http on a loopback address: otherwise the
// completion hears a refusal (an error outside the URL-loading domain) and nothing is sent.
class VQAccountRequest {
public:
    static constexpr const char* kInsecureTransportDomain = "VQAccountInsecureTransportErrorDomain";

    // Answers the fetcher under way (to cancel it), null when refused.
    static std::shared_ptr<VQDXMLDocumentFetcher> send(const std::string& method, const platform::Dictionary& query,
                                                       const std::optional<platform::Dictionary>& body, bool carriesSecret,
                                                       VQDXMLDocumentFetcher::CompletionHandler completion);
    // https anywhere; http only to 127.0.0.0/8, "localhost" or "[::1]"; never with user info.
    static bool mayCarrySecrets(const std::string& url);
    static std::string methodURL(const std::string& method, const platform::Dictionary& query);
};
