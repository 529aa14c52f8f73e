/*
 * Runs one API request through the shared group and turns its completion into one of two delegate
 * calls. The connection ID kept from the start of the request is what a later cancel uses.
 */
#include "Classes/net/VQDAPITransaction.h"

#include "Classes/net/VQDAPICenter.h"
#include "Classes/net/VQDUserAgent.h"
#include "library/VQFoundation/VQFURLParts.h"

std::shared_ptr<VQDAPITransaction> VQDAPITransaction::requestWithURLString(const std::string& URLString,
                                                                           std::weak_ptr<VQDAPITransactionDelegate> delegate) {
    return std::make_shared<VQDAPITransaction>(URLString, std::move(delegate));
}

const std::shared_ptr<VQDResilientHTTPConnectionGroup>& VQDAPITransaction::connectionGroup() const {
    return VQDAPICenter::sharedVQDAPICenter().apiConnectionGroup();
}

void VQDAPITransaction::performRequest() {
    if (!VQFURLParts::parse(URLString_)) return; // no URL: nothing is sent and nobody is told
    std::string userAgent = VQDUserAgent::sharedVQDUserAgent().userAgentString();
    // The completion holds this strong reference, so the caller may drop the transaction while the
    // request runs. The delegate is held weakly, and its outcome is dropped if it has gone.
    auto self = shared_from_this();
    auto completion = [self](const std::optional<platform::Data>& data, const std::optional<platform::Error>& error) {
        auto delegate = self->delegate();
        if (!delegate) return;
        if (data)
            delegate->apiTransactionDidFinishWithData(*self, *data);
        else
            delegate->apiTransactionDidFinishWithError(*self, error.value_or(platform::Error()));
    };
    auto started = connectionGroup()->performHTTPRequestToURL(URLString_, self, std::nullopt, userAgent, "text/xml", completion);
    // Stays empty when the group starts nothing, which makes cancelConnection() do nothing.
    if (started) connectionID_ = *started;
}

void VQDAPITransaction::cancelConnection() {
    if (!connectionID_.empty()) connectionGroup()->cancelConnectionID(connectionID_);
}
