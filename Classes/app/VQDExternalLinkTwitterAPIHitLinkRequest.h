#pragma once

#include "Classes/app/VQDExternalLinkRequest.h"

#include <map>
#include <optional>
#include <string>

// The maker's pages call the social network's API through "<maker's web site>/twitterapi?url=
// &method=&params=&callback=": the call is signed with the user's connected account, and the
// page gets the answer through its callback. Only a page of the maker's own site may ask, and
// only with a callback that is a plain identifier: the callback name is put into script.
class VQDExternalLinkTwitterAPIHitLinkRequest : public VQDExternalLinkRequest {
public:
    using VQDExternalLinkRequest::VQDExternalLinkRequest;
    static int handlingPriorityForURLStr(const std::string& urlStr);
    std::string className() const override { return "VQDExternalLinkTwitterAPIHitLinkRequest"; }

    // The address of the page that asked; none refuses the call.
    const std::optional<std::string>& originURLStr() const { return originURLStr_; }
    void setOriginURLStr(std::optional<std::string> origin) { originURLStr_ = std::move(origin); }
    static bool isPlainIdentifier(std::string_view name);
    // The host the calls may go to (https only): the setting, else the default.
    static constexpr const char* kSocialAPIHostKey = "social_api_host";
    static constexpr const char* kDefaultSocialAPIHost = "api.social.example";
    static std::string socialAPIHost();

    // Set before the delegate hears didFinish. Status 0 and "" when the call failed or was refused;
    // params hold the decoded query with "callback", empty when refused.
    long twitterAPIHitStatus() const { return status_; }
    const std::string& twitterAPIHitResults() const { return results_; }
    const std::map<std::string, std::string>& twitterAPIHitParams() const { return params_; }

protected:
    void doRequest() override;

private:
    void refuse(const std::string& why);

    std::optional<std::string> originURLStr_;
    long status_ = 0;
    std::string results_;
    std::map<std::string, std::string> params_;
};
