/*
 * Registers the share targets and talks to the account server about the social accounts linked to
 * the signed-in user. Calls that link, unlink or update go through invokeMethod, which builds a
 * URL and perhaps a body, starts a fetcher and reduces the answer to one optional error. A refresh
 * takes its own path: it fetches the user's record and hands each linked service to its target,
 * which adopts or drops the credentials. Both paths hold their fetcher in a set until the answer
 * arrives, and both need the user's own account to be signed in.
 */
#include "Classes/account/VQSocialNetworkManager.h"

#include "Classes/account/VQAccountsManager.h"
#include "Classes/account/VQOAuth1Signer.h"
#include "Classes/account/VQServerResponse.h"
#include "Classes/account/VQSocialFacebookManager.h"
#include "Classes/account/VQSocialNetworkError.h"
#include "Classes/account/VQUserConnectedServiceRecord.h"
#include "platform/foundation/ResetRegistry.h"
#include "platform/foundation/SharedInstance.h"

#include <cstdio>

namespace {

// A function-local static is built on first use, so it is ready whichever static initialiser or
// launch step asks for it first.
VQSocialNetworkManager::Targets& installedSocialTargets() {
    static VQSocialNetworkManager::Targets targets;
    return targets;
}

// The variable exists for its initialiser, which registers the reset at load time. The targets
// live outside the shared instance, so resetForTesting() does not clear them.
[[maybe_unused]] const bool kSocialTargetsResetRegistered = platform::ResetRegistry::add([] { installedSocialTargets() = {}; });

bool socialOwnAccountSignedIn() { return VQAccountsManager::sharedManager()->varnelloService()->isLoggedIn(); }

// Integers and booleans print as whole numbers, so true gives "1". Other numbers keep up to 15
// significant digits without trailing zeros: 2.50 gives "2.5".
std::string socialNumberText(const platform::Value& value) {
    if (value.isInteger() || value.isBool()) return std::to_string(value.integerValue());
    char text[64];
    std::snprintf(text, sizeof text, "%.15g", value.doubleValue());
    return text;
}

// The reply's element says whether the method succeeded; an answer without one did not.
bool socialAnswerSucceeded(const VQDDataDocument& document) {
    const auto& root = document.rootElement();
    if (!root) return false;
    for (const auto& element : root->elements()) {
        const auto& attributes = element->attributes();
        if (!attributes) continue;
        auto success = attributes->find("success");
        // The first child of the root that carries the attribute decides, and later ones are not
        // looked at. Only the exact text "1" counts, so "true" is a failure.
        if (success != attributes->end()) return success->second.stringValue() == "1";
    }
    return false;
}

} // namespace

void VQSocialNetworkManager::installTargets(Targets targets) { installedSocialTargets() = std::move(targets); }

const VQSocialNetworkManager::Targets& VQSocialNetworkManager::targets() { return installedSocialTargets(); }

std::shared_ptr<VQSocialNetworkManager> VQSocialNetworkManager::instance() {
    return platform::SharedInstance<VQSocialNetworkManager>::get();
}

void VQSocialNetworkManager::resetForTesting() { platform::SharedInstance<VQSocialNetworkManager>::reset(); }

// Meant for one call per instance: registration does not look for duplicates, so a second call
// would list every target twice.
void VQSocialNetworkManager::setup() {
    sequence_.checkCalledOnValidSequence();
    registerSocialNetwork(VQSocialFacebookManager::instance());
    const Targets& t = targets();
    // Two checks are needed, since a maker may be unset and a set one may still return no target.
    // Either way the list gets no null entry, and the others keep their order.
    for (const auto* maker : {&t.secondNetwork, &t.email, &t.sms, &t.copyLink})
        if (*maker)
            if (auto network = (*maker)()) registerSocialNetwork(std::move(network));
}

void VQSocialNetworkManager::registerSocialNetwork(std::shared_ptr<VQSocialNetwork> network) {
    sequence_.checkCalledOnValidSequence();
    socialNetworksList_.push_back(std::move(network));
}

// The base URL has to end where a query parameter can begin, because "method=" is appended
// directly. For a POST the parameters are left out here and travel through bodyAttributes instead.
// Names are appended as they are, so they must already be fit for a URL.
std::string VQSocialNetworkManager::methodURL(const std::string& method, const platform::Dictionary& parameters,
                                              bool shouldHTTPPost) {
    std::string url = VQAccountsManager::sharedManager()->baseURL().value_or("") + "method=" + method;
    if (shouldHTTPPost) return url;
    for (const auto& [name, value] : parameters) {
        if (value.isString()) {
            url += "&" + name + "=" + VQOAuth1Signer::percentEncode(value.string());
        } else if (value.isNumber()) {
            url += "&" + name + "=" + socialNumberText(value);
        } else if (value.isDate()) {
            char seconds[64];
            // A date in the URL has six decimals, while bodyAttributes uses the shorter number
            // form: 1400000000.5 seconds becomes "1400000000.500000" here and "1400000000.5"
            // there.
            std::snprintf(seconds, sizeof seconds, "%f", value.dateValue()->timeIntervalSince1970());
            url += "&" + name + "=" + seconds;
        }
    }
    return url;
}

// None means "send as GET", and invokeMethod chooses its request by that. A POST without
// parameters still gives an empty dictionary, hence a body.
std::optional<platform::Dictionary> VQSocialNetworkManager::bodyAttributes(const platform::Dictionary& parameters,
                                                                           bool shouldHTTPPost) {
    if (!shouldHTTPPost) return std::nullopt;
    platform::Dictionary attributes;
    for (const auto& [name, value] : parameters) {
        if (value.isString()) {
            attributes[name] = platform::Value(VQOAuth1Signer::percentEncode(value.string()));
        } else if (value.isNumber()) {
            attributes[name] = platform::Value(socialNumberText(value));
        } else if (value.isDate()) {
            attributes[name] = platform::Value(socialNumberText(platform::Value(value.dateValue()->timeIntervalSince1970())));
        }
    }
    return attributes;
}

void VQSocialNetworkManager::invokeMethod(const std::string& method, const platform::Dictionary& parameters,
                                          ServerCompletion completion) {
    invokeMethod(method, parameters, false, std::move(completion));
}

void VQSocialNetworkManager::invokeMethod(const std::string& method, const platform::Dictionary& parameters, bool shouldHTTPPost,
                                          ServerCompletion completion) {
    sequence_.checkCalledOnValidSequence();
    if (!socialOwnAccountSignedIn()) {
        if (completion) completion(std::nullopt);
        return;
    }
    const std::string url = methodURL(method, parameters, shouldHTTPPost);
    auto fetcher = VQDXMLDocumentFetcher::fetcher();
    // The set keeps the fetcher alive while the request runs; the callback takes it out again.
    keep(fetcher);
    auto finished = [weak = std::weak_ptr(instance()), fetcher, completion = std::move(completion)](
                        std::shared_ptr<VQDDataDocument> document, std::optional<platform::Error> error) {
        // A transport error is passed on unchanged. Only an answer that arrived but is unreadable
        // or reports no success becomes BadAnswer.
        if (!error && (!document || !socialAnswerSucceeded(*document)))
            error = VQSocialNetworkError::errorWithCode(VQSocialNetworkError::BadAnswer);
        // Runs before the drop, so fetchersInFlight() still counts this request inside the
        // caller's completion.
        if (completion) completion(error);
        if (auto self = weak.lock()) self->drop(fetcher);
    };
    if (auto body = bodyAttributes(parameters, shouldHTTPPost)) {
        auto root = VQDDataElement::dataElementWithName("user_info", std::move(*body));
        fetcher->fetchDocumentFromURLString(url, VQDDataDocument::documentWithRootElement(std::move(root)), std::move(finished));
    } else {
        fetcher->fetchDocumentFromURLString(url, std::move(finished));
    }
}

// Absent values are left out of the request altogether, not sent as empty text. The call is a
// POST, which keeps the token and its secret out of the URL.
void VQSocialNetworkManager::connectService(const std::string& interface, const std::optional<std::string>& accessToken,
                                            const std::optional<std::string>& accessTokenSecret,
                                            const std::optional<platform::Date>& expiryDate, ServerCompletion completion) {
    platform::Dictionary parameters{{"interface", platform::Value(interface)}};
    if (accessToken) parameters["access_token"] = platform::Value(*accessToken);
    if (accessTokenSecret) parameters["access_token_secret"] = platform::Value(*accessTokenSecret);
    if (expiryDate) parameters["access_token_expiration"] = platform::Value(*expiryDate);
    invokeMethod("connectService", parameters, true, std::move(completion));
}

void VQSocialNetworkManager::disconnectService(const std::string& interface, ServerCompletion completion) {
    invokeMethod("disconnectService", {{"interface", platform::Value(interface)}}, std::move(completion));
}

void VQSocialNetworkManager::refreshCredentials(RefreshCompletion completion) {
    sequence_.checkCalledOnValidSequence();
    if (VQSocialFacebookManager::instance()->isAuthorizing() || !socialOwnAccountSignedIn()) {
        if (completion) completion({});
        return;
    }
    auto fetcher = VQDXMLDocumentFetcher::fetcher();
    keep(fetcher);
    fetcher->fetchDocumentFromURLString(methodURL("getVQUser", {}, false),
                                        [weak = std::weak_ptr(instance()), fetcher, completion = std::move(completion)](
                                            std::shared_ptr<VQDDataDocument> document, std::optional<platform::Error> error) {
                                            auto self = weak.lock();
                                            // With the manager gone there is nobody to pass the
                                            // record to the targets, so the answer is discarded.
                                            if (!self) return;
                                            self->drop(fetcher);
                                            self->refreshFinished(document, error, completion);
                                        });
}

void VQSocialNetworkManager::refreshFinished(const std::shared_ptr<VQDDataDocument>& document,
                                             const std::optional<platform::Error>& error, RefreshCompletion completion) {
    // Borrows the completion by reference, so it may be used only until the completion is moved
    // into the walk below.
    auto finish = [&completion](std::vector<platform::Error> errors) {
        if (completion) completion(std::move(errors));
    };
    if (error) return finish({*error});
    std::optional<VQGetUserInfoServerResponse> response;
    if (document) response.emplace(document.get());
    if (!response || !response->didSucceed() || !response->userRecord())
        return finish({VQSocialNetworkError::errorWithCode(VQSocialNetworkError::BadAnswer)});

    // Every authorisation reports once; the last to report (or the walk, when none is left) completes.
    struct Walk {
        // Starts at 1 for the loop itself, because a target may complete inside its call. With two
        // records that both do, the count runs 1, 2, 1, 2, 1 and reaches 0 only at the final
        // done(). Starting at 0, the first record would already finish the refresh.
        std::size_t outstanding = 1;
        std::vector<platform::Error> errors;
        RefreshCompletion completion;
        void done() {
            if (--outstanding == 0 && completion) completion(std::move(errors));
        }
    };
    auto walk = std::make_shared<Walk>();
    walk->completion = std::move(completion);
    const auto& services = response->userRecord()->connectedServices;
    for (const auto& record : services.value_or(std::vector<std::shared_ptr<VQUserConnectedServiceRecord>>{})) {
        std::shared_ptr<VQSocialNetwork> network;
        if (std::dynamic_pointer_cast<VQUserFacebookConnectedServiceRecord>(record)) {
            network = VQSocialFacebookManager::instance();
        } else if (std::dynamic_pointer_cast<VQUserTwitterConnectedServiceRecord>(record) && targets().secondNetwork) {
            network = targets().secondNetwork();
        }
        // Records of other kinds, or of a second network with no maker installed, are passed over
        // without being counted.
        if (!network) continue;
        ++walk->outstanding;
        // The callback shares ownership of the walk, which therefore outlives this function until
        // the last target has reported.
        network->authorizeWithCredentials(record, [walk](std::optional<platform::Error> failure) {
            if (failure) walk->errors.push_back(*failure);
            walk->done();
        });
    }
    // Gives back the count held for the loop. With no services to authorise, this is the call that
    // completes, with an empty list.
    walk->done();
}
