/*
 * Keeps a port policy in step with user defaults and supplies the one connection group that API
 * calls share. At start the port last in use and the port preference go from the defaults into the
 * policy; a preference change sends the setting again, and entering the background writes the port
 * in use back for the next start. The base class builds the group on first request from the limit,
 * retries and policy held here.
 */
#include "Classes/net/VQDAPICenter.h"

#include "Classes/net/VQLApplicationNotifications.h"
#include "Classes/net/VQPreferences.h"
#include "platform/foundation/SharedInstance.h"
#include "platform/foundation/UserDefaults.h"

VQDAPICenter& VQDAPICenter::sharedVQDAPICenter() {
    return *platform::SharedInstance<VQDAPICenter>::get([] {
        auto center = std::make_shared<VQDAPICenter>(Token{});
        center->start();
        return center;
    });
}

void VQDAPICenter::resetForTesting() { platform::SharedInstance<VQDAPICenter>::reset(); }

VQDAPICenter::VQDAPICenter(Token)
    : VQDConnectionGroupCenter(kTimeoutDuration), apiResiliencePolicy_(std::make_shared<VQDHTTPAPIResiliencePolicy>()) {}

void VQDAPICenter::start() {
    apiResiliencePolicy_->setPortNumberInUse(portNumberInUseFromUserDefaults());
    updatePortSetting();
    // The settings screens post without naming the setting: re-read it on every change.
    observe(kVQPreferencesDidChangeNotification, [this](const platform::Notification& n) { userSettingsChanged(n); });
    observe(kVQLApplicationDidEnterBackgroundNotification, [this](const platform::Notification& n) { didEnterBackground(n); });
}

const std::shared_ptr<VQDResilientHTTPConnectionGroup>& VQDAPICenter::apiConnectionGroup() {
    // group() reads these arguments only while no group exists; a later setApiRetries() changes
    // the stored number, not the running group.
    return group(apiSizeLimit_, apiRetries_, apiResiliencePolicy_);
}

void VQDAPICenter::setPortSetting(unsigned portSetting) {
    // Not written to the defaults, so the next preference change replaces it if the stored value
    // is a recognised one.
    portSetting_ = portSetting;
    apiResiliencePolicy_->setPortSetting(portSetting_);
}

void VQDAPICenter::updatePortSetting() {
    auto value = platform::UserDefaults::standardUserDefaults().stringForKey(kVQShouldUsePortPreferenceKey);
    if (value == "auto")
        portSetting_ = VQDHTTPAPIResiliencePolicy::PortSettingAutomatic;
    else if (value == "80")
        portSetting_ = VQDHTTPAPIResiliencePolicy::PortSetting80;
    else if (value == "443")
        portSetting_ = VQDHTTPAPIResiliencePolicy::PortSetting443;
    // Also reached when no branch matched: with "8080" stored at start, the policy is given the
    // initial automatic setting.
    apiResiliencePolicy_->setPortSetting(portSetting_);
}

unsigned VQDAPICenter::portNumberInUseFromUserDefaults() {
    // A stored 0 or 8080 gives 443 too, so the policy starts with one of two ports.
    return platform::UserDefaults::standardUserDefaults().integerForKey(kAPICurrentPortDefaultsKey) == 80 ? 80 : 443;
}

std::vector<std::string> VQDAPICenter::presetNames() const {
    std::vector<std::string> names;
    if (auto list = platform::UserDefaults::standardUserDefaults().arrayForKey(kPresetNamesDefaultsKey))
        for (const auto& name : *list)
            if (name.isString()) names.push_back(name.string());
    // Added even when no list is stored, so the result is never empty.
    names.push_back("custom");
    return names;
}

void VQDAPICenter::userSettingsChanged(const platform::Notification&) { updatePortSetting(); }

void VQDAPICenter::didEnterBackground(const platform::Notification&) {
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setInteger(apiResiliencePolicy_->portNumberInUse(), kAPICurrentPortDefaultsKey);
    defaults.synchronizeSoon();
}
