#pragma once

#include "Classes/app/VQDExternalLinkRequest.h"

// Store links (the store application's schemes): handed to the store application, or shown in
// the in-app store sheet when internal and a store route is installed.
class VQDExternalLinkItunesLinkRequest : public VQDExternalLinkRequest {
public:
    using VQDExternalLinkRequest::VQDExternalLinkRequest;
    static int handlingPriorityForURLStr(const std::string& urlStr);
    std::string className() const override { return "VQDExternalLinkItunesLinkRequest"; }
    bool isInternal() const { return isInternal_; }
    void setIsInternal(bool internal) { isInternal_ = internal; }

private:
    bool isInternal_ = false;

protected:
    void doRequest() override;
};
