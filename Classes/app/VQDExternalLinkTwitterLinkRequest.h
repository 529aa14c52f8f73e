#pragma once

#include "Classes/app/VQDExternalLinkRequest.h"

// Links of the social network's own scheme: handed to its application.
class VQDExternalLinkTwitterLinkRequest : public VQDExternalLinkRequest {
public:
    using VQDExternalLinkRequest::VQDExternalLinkRequest;
    static int handlingPriorityForURLStr(const std::string& urlStr);
    std::string className() const override { return "VQDExternalLinkTwitterLinkRequest"; }

protected:
    void doRequest() override;
};
