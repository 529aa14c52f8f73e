#pragma once

#include "Classes/net/VQDHTTPResiliencePolicy.h"

#include <map>
#include <optional>
#include <string>

inline constexpr const char* kVQDHTTPAPIResiliencePolicyPortNumberInUseChangedNotifiction =
    "kVQDHTTPAPIResiliencePolicyPortNumberInUseChangedNotifiction";
inline constexpr const char* kVQDHTTPAPIResiliencePolicyPortNumberInUseKey = "kVQDHTTPAPIResiliencePolicyPortNumberInUseKey";

// The API's policy: the default policy's failures and back-off, plus a choice between ports 80
// and 443. Under the automatic setting the first failure tries both ports at once and the port
// that answers becomes the port in use for later requests.
class VQDHTTPAPIResiliencePolicy : public VQDHTTPResiliencePolicy {
public:
    enum PortSetting : unsigned { PortSettingAutomatic = 0, PortSetting80 = 1, PortSetting443 = 2 };

    static std::optional<std::string> portSettingNameForPortSetting(unsigned portSetting);
    // No port, or port 0, 80 or 443: ports written otherwise (8080) are never rewritten.
    static bool canReplacePortInURL(const std::string& url);

    void URLResponseFailed(const std::optional<std::string>& url, unsigned attempt, long statusCode,
                           const RetryAction& retryAction, const FailureAction& failureAction) override;
    void URLDataFailed(const std::optional<std::string>& url, unsigned attempt, const platform::Error& error,
                       const RetryAction& retryAction, const FailureAction& failureAction) override;
    void URLResponseSucceeded(const std::optional<std::string>& url, unsigned attempt) override;
    void URLDataSucceeded(const std::optional<std::string>& url, unsigned attempt) override {}
    std::optional<std::string> policyURLForURL(const std::optional<std::string>& url, unsigned attempt) override;

    const std::optional<std::map<std::string, std::string>>& URLTokenMapping() const { return URLTokenMapping_; }
    void setURLTokenMapping(std::optional<std::map<std::string, std::string>> mapping) { URLTokenMapping_ = std::move(mapping); }
    unsigned portNumberInUse() const { return portNumberInUse_; }
    void setPortNumberInUse(unsigned port); // posts the port notification on a change
    unsigned portSetting() const { return portSetting_; }
    void setPortSetting(unsigned portSetting);
    void notifyPortChange();

private:
    void URLFailed(const std::string& url, unsigned attempt, const RetryAction& retryAction, const FailureAction& failureAction);

    std::optional<std::map<std::string, std::string>> URLTokenMapping_;
    unsigned portNumberInUse_ = 80;
    unsigned portSetting_ = PortSettingAutomatic;
};
