/*
 * Declares the request for mail links: the manager asks its static priority check first, and only
 * then makes an object to run.
 */
#pragma once

#include "Classes/app/VQDExternalLinkRequest.h"

// Mail links: handed to the mail application.
class VQDExternalLinkMailLinkRequest : public VQDExternalLinkRequest {
public:
    using VQDExternalLinkRequest::VQDExternalLinkRequest;
    static int handlingPriorityForURLStr(const std::string& urlStr);
    std::string className() const override { return "VQDExternalLinkMailLinkRequest"; }

protected:
    void doRequest() override;
};
