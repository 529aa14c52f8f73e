#pragma once

#include "Classes/net/VQDConnectionGroupCenter.h"
#include "Classes/net/VQDHTTPAPIResiliencePolicy.h"
#include "platform/foundation/Value.h"

#include <memory>
#include <string>
#include <vector>

// The process-wide client of the maker's API: one resilient group with the API policy, a
// 30-second time-out and the remembered port choice. Main thread.
class VQDAPICenter : public VQDConnectionGroupCenter {
public:
    static constexpr double kTimeoutDuration = 30.0;
    static constexpr const char* kAPICurrentPortDefaultsKey = "api-current-port";
    static constexpr const char* kPresetNamesDefaultsKey = "DEBUG-devServerSetPresetNames";

    static VQDAPICenter& sharedVQDAPICenter();
    static void resetForTesting(); // the next sharedVQDAPICenter() is made afresh

    // Made on first call with the size limit and retry budget set before it.
    const std::shared_ptr<VQDResilientHTTPConnectionGroup>& apiConnectionGroup();

    unsigned apiRetries() const { return apiRetries_; }
    void setApiRetries(unsigned retries) { apiRetries_ = retries; }
    std::size_t apiSizeLimit() const { return apiSizeLimit_; }
    void setApiSizeLimit(std::size_t limit) { apiSizeLimit_ = limit; }
    unsigned portSetting() const { return portSetting_; }
    void setPortSetting(unsigned portSetting);
    const std::shared_ptr<VQDHTTPAPIResiliencePolicy>& apiResiliencePolicy() const { return apiResiliencePolicy_; }

    // Reads "should_use_port" ("auto", "80", "443"; anything else keeps the setting).
    void updatePortSetting();
    // 80 when "api-current-port" holds 80, else 443.
    static unsigned portNumberInUseFromUserDefaults();
    void flushAPITransactions() { flush(); }
    // The developer server presets, then "custom".
    std::vector<std::string> presetNames() const;

    void userSettingsChanged(const platform::Notification& notification);
    void didEnterBackground(const platform::Notification& notification);

    // Kept for the developer settings; no behaviour here.
    platform::Dictionary presetDict;
    platform::Array presetNameList;
    platform::Dictionary devServerMapping;

    struct Token {};
    explicit VQDAPICenter(Token);

private:
    void start();

    std::size_t apiSizeLimit_ = 0;
    unsigned apiRetries_ = 0;
    std::shared_ptr<VQDHTTPAPIResiliencePolicy> apiResiliencePolicy_;
    unsigned portSetting_ = VQDHTTPAPIResiliencePolicy::PortSettingAutomatic;
};
