/*
 * Gives web cards two functions: one tells whether a link belongs to the application, the other
 * submits it. submit picks a request type by the URL, hands the request to the manager and returns
 * a SubmittedRequest through which the card can cancel it. The answer to an API hit comes back
 * through an APIHitReply delegate, which that returned object keeps alive. Where a URL fits more
 * than one type, the order of the checks in submit decides.
 */
#include "Classes/app/VQUWebLinkRoutingHookup.h"

#include "Classes/app/VQDExternalLinkItunesLinkRequest.h"
#include "Classes/app/VQDExternalLinkRequestDelegate.h"
#include "Classes/app/VQDExternalLinkRequestManager.h"
#include "Classes/app/VQDExternalLinkTwitterAPIHitLinkRequest.h"
#include "Classes/app/VQDExternalLinkVarnelloLinkRequest.h"
#include "Classes/cards/VQUWebLinkRouting.h"

#include <utility>

namespace {

constexpr int kDoesNotHandle = VQDExternalLinkRequest::DoesNotHandle;

// A submitted request, cancelled through the manager. Holds the request's delegate (the request
// holds it weakly) for as long as the card holds the request.
class SubmittedRequest : public VQUWebLinkRouting::Request {
public:
    // The delegate is null for store links and own links, which bring no answer back to the page.
    SubmittedRequest(std::shared_ptr<VQDExternalLinkRequest> request, std::shared_ptr<VQDExternalLinkRequestDelegate> delegate)
        : request_(std::move(request)), delegate_(std::move(delegate)) {}
    void cancel() override { VQDExternalLinkRequestManager::sharedInstance()->cancelRequest(request_); }

private:
    std::shared_ptr<VQDExternalLinkRequest> request_;
    std::shared_ptr<VQDExternalLinkRequestDelegate> delegate_;
};

// Hands an API hit's answer to the page that asked.
class APIHitReply : public VQDExternalLinkRequestDelegate {
public:
    explicit APIHitReply(VQUWebLinkRouting::APIReply reply) : reply_(std::move(reply)) {}
    void linkRequestWillBegin(VQDExternalLinkRequest&) override {}
    void linkRequestDidFinish(VQDExternalLinkRequest& request) override {
        // The delegate interface passes the base type, while the status, results and parameters
        // belong to the API hit.
        auto* hit = dynamic_cast<VQDExternalLinkTwitterAPIHitLinkRequest*>(&request);
        // The reply lets the card drop the request, and with it this object: nothing after it.
        auto reply = std::exchange(reply_, nullptr);
        if (!hit || !reply) return;
        // The page is answered under the hit's "callback" parameter. A hit without one finishes
        // with the reply dropped unrun.
        const auto callback = hit->twitterAPIHitParams().find("callback");
        if (callback != hit->twitterAPIHitParams().end())
            reply(hit->twitterAPIHitStatus(), hit->twitterAPIHitResults(), callback->second);
    }

private:
    VQUWebLinkRouting::APIReply reply_;
};

// Must test the same three types as submit: a link accepted here but unknown there would come back
// as a null request.
bool handles(const std::string& url) {
    return VQDExternalLinkTwitterAPIHitLinkRequest::handlingPriorityForURLStr(url) > kDoesNotHandle ||
           VQDExternalLinkItunesLinkRequest::handlingPriorityForURLStr(url) > kDoesNotHandle ||
           VQDExternalLinkVarnelloLinkRequest::handlingPriorityForURLStr(url) > kDoesNotHandle;
}

// The origin and the reply matter to an API hit alone; for the other two types the reply is
// dropped unrun. The result is null when no type takes the URL.
std::shared_ptr<VQUWebLinkRouting::Request> submit(const std::string& url, const std::optional<std::string>& origin,
                                                   VQUWebLinkRouting::APIReply reply) {
    std::shared_ptr<VQDExternalLinkRequest> request;
    std::shared_ptr<APIHitReply> delegate;
    if (VQDExternalLinkTwitterAPIHitLinkRequest::handlingPriorityForURLStr(url) > kDoesNotHandle) {
        auto hit = std::make_shared<VQDExternalLinkTwitterAPIHitLinkRequest>(url);
        hit->setOriginURLStr(origin);
        delegate = std::make_shared<APIHitReply>(std::move(reply));
        // The request does not keep its delegate, so the local pointer has to hold it until the
        // SubmittedRequest below takes over. A request that finishes inside submitRequest still
        // finds its delegate that way.
        hit->setDelegate(delegate);
        request = hit;
    } else if (VQDExternalLinkItunesLinkRequest::handlingPriorityForURLStr(url) > kDoesNotHandle) {
        request = std::make_shared<VQDExternalLinkItunesLinkRequest>(url);
    } else if (VQDExternalLinkVarnelloLinkRequest::handlingPriorityForURLStr(url) > kDoesNotHandle) {
        request = std::make_shared<VQDExternalLinkVarnelloLinkRequest>(url);
    }
    if (!request) return nullptr;
    VQDExternalLinkRequestManager::sharedInstance()->submitRequest(request);
    return std::make_shared<SubmittedRequest>(request, delegate);
}

} // namespace

void VQUWebLinkRoutingHookup::install() {
    VQUWebLinkRouting routing;
    routing.handles = &handles;
    routing.submit = &submit;
    VQUWebLinkRouting::install(std::move(routing));
}
