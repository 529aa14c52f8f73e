#pragma once

#include "Classes/app/VQDExternalLinkRequest.h"

// Any other link some application of the system opens: handed to it, as a last resort.
class VQDExternalLinkUIAppLinkRequest : public VQDExternalLinkRequest {
public:
    using VQDExternalLinkRequest::VQDExternalLinkRequest;
    static int handlingPriorityForURLStr(const std::string& urlStr);
    std::string className() const override { return "VQDExternalLinkUIAppLinkRequest"; }

protected:
    void doRequest() override;
};
