/*
 * Answers a web page's request for a signed API call. The handling priority claims relay links on
 * the maker's web host; doRequest then checks the asking page, the callback name, the target
 * address and the connected account in that order, and the first failed check refuses. After that
 * the client makes the call, and its answer moves to the main queue, where status and body are
 * stored before finish. The origin has to be set before the request runs.
 */
#include "Classes/app/VQDExternalLinkTwitterAPIHitLinkRequest.h"

#include "Classes/app/VQDTwitterAPIClient.h"
#include "library/VQFoundation/NSString+VQF.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/UserDefaults.h"

#include <cctype>

int VQDExternalLinkTwitterAPIHitLinkRequest::handlingPriorityForURLStr(const std::string& urlStr) {
    auto url = VQDExternalLinkURL::parse(urlStr);
    // The rfind from position 0 is a prefix test, so the path has to begin with "/twitterapi".
    bool relay = url && url->isWeb() && url->isMakerWebHost() && url->path.rfind("/twitterapi", 0) == 0;
    return relay ? FirstChoice : DoesNotHandle;
}

std::string VQDExternalLinkTwitterAPIHitLinkRequest::socialAPIHost() {
    auto host = platform::UserDefaults::standardUserDefaults().stringForKey(kSocialAPIHostKey);
    return host && !host->empty() ? *host : std::string(kDefaultSocialAPIHost);
}

// "$cb_1" passes; "1cb" fails on its first character and "a.b" on the dot.
bool VQDExternalLinkTwitterAPIHitLinkRequest::isPlainIdentifier(std::string_view name) {
    if (name.empty() || name.size() > 128) return false;
    auto c0 = static_cast<unsigned char>(name[0]);
    if (!(std::isalpha(c0) || c0 == '_' || c0 == '$')) return false;
    for (unsigned char c : name)
        if (!(std::isalnum(c) || c == '_' || c == '$')) return false;
    return true;
}

// Clears the results before declining, so a delegate told of the refusal finds status 0 and no
// callback name.
void VQDExternalLinkTwitterAPIHitLinkRequest::refuse(const std::string& why) {
    status_ = 0;
    results_.clear();
    params_.clear();
    decline("refused: " + why);
}

void VQDExternalLinkTwitterAPIHitLinkRequest::doRequest() {
    auto origin = originURLStr_ ? VQDExternalLinkURL::parse(*originURLStr_) : std::nullopt;
    if (!origin || origin->scheme != "https" || !origin->isMakerWebHost())
        return refuse("the asking page is not one of the maker's");
    // The conditional yields a temporary map, which this reference keeps alive to the end of the
    // function.
    const auto& query = url() ? url()->query : std::map<std::string, std::string>{};
    auto callback = query.find("callback");
    if (callback == query.end() || !isPlainIdentifier(callback->second)) return refuse("the callback is not a plain identifier");
    // The signed call goes only to the social network's API over https, never where a page points it.
    const auto apiAddress = query.count("url") ? VQDExternalLinkURL::parse(query.at("url")) : std::nullopt;
    if (!apiAddress || apiAddress->scheme != "https" || apiAddress->host != socialAPIHost())
        return refuse("the address is not the social network's API");
    auto client = VQDTwitterAPIClient::current();
    if (!client) return refuse("no connected account");

    // Stored before the call starts, so the callback name is there whenever the answer arrives.
    params_ = query;
    auto at = [&](const char* name) {
        auto it = query.find(name);
        return it == query.end() ? std::string() : it->second;
    };
    // The "params" value is a query string inside a query, so its names and values need a second
    // decoding: "q=a%20b" gives "q" with "a b". Text that cannot be decoded is passed on as it
    // stands.
    auto callParameters = vqf_queryStringParametersFromParameterString(at("params"));
    std::map<std::string, std::string> decoded;
    for (const auto& [name, value] : callParameters)
        decoded[vqf_stringByRemovingPercentEncoding(name).value_or(name)] =
            vqf_stringByRemovingPercentEncoding(value).value_or(value);
    // Held weakly, so a slow call does not keep an abandoned request alive; its answer is then
    // dropped.
    std::weak_ptr<VQDExternalLinkRequest> weak = weak_from_this();
    client->performRequest(at("url"), at("method"), decoded, [weak](long status, std::string body) {
        // The answer is reported on the main thread.
        platform::DispatchQueue::main()->async([weak, status, body = std::move(body)]() mutable {
            auto self = std::static_pointer_cast<VQDExternalLinkTwitterAPIHitLinkRequest>(weak.lock());
            if (!self || self->isFinished()) return;
            if (self->isCancelled()) return self->refuse("cancelled");
            self->status_ = status;
            self->results_ = std::move(body);
            self->finish("social network API answered " + std::to_string(status));
        });
    });
}
