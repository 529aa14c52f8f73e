#pragma once

#include "Classes/app/VQDExternalLinkRequest.h"

// Web pages: shown in the in-app browser when its route is installed, else handed to the
// system's browser. The fallback for every web address no other handler claims.
class VQDExternalLinkBrowserLinkRequest : public VQDExternalLinkRequest {
public:
    using VQDExternalLinkRequest::VQDExternalLinkRequest;
    static int handlingPriorityForURLStr(const std::string& urlStr);
    std::string className() const override { return "VQDExternalLinkBrowserLinkRequest"; }

    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }
    const std::string& pageName() const { return pageName_; }
    void setPageName(std::string pageName) { pageName_ = std::move(pageName); }
    bool useLightScrollbars() const { return useLightScrollbars_; }
    void setUseLightScrollbars(bool light) { useLightScrollbars_ = light; }

protected:
    void doRequest() override;

private:
    std::string title_;
    std::string pageName_;
    bool useLightScrollbars_ = false;
};
