#pragma once

#include "Classes/app/VQDExternalLinkRequest.h"

// The maker's API addresses that name a list: opened as a list page by the installed route.
class VQDExternalLinkPeravoAPILinkRequest : public VQDExternalLinkRequest {
public:
    using VQDExternalLinkRequest::VQDExternalLinkRequest;
    static int handlingPriorityForURLStr(const std::string& urlStr);
    std::string className() const override { return "VQDExternalLinkPeravoAPILinkRequest"; }

protected:
    void doRequest() override;
};
