/*
 * Passes calls on to the shared in-app analytics service and adds work of its own in two places.
 * Counter changes are first mirrored into the user defaults while the installed console switch
 * reads as on, and attributes given as a dictionary go through the redaction before they are
 * handed over. The switch is the one piece of state held here; a mutex guards it, and the reset
 * registry can clear it between tests.
 */
#include "Classes/analytics/VQInAppAnalytics.h"

#include "Classes/analytics/VQDLogRedaction.h"

#include "platform/foundation/ResetRegistry.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/system/InAppAnalyticsService.h"

#include <mutex>

namespace {
std::mutex gSwitchMutex;
// A function-local static is made on first use, so the switch can be installed or read even while
// other files' statics are still being initialised.
std::function<bool()>& consoleSwitch() {
    static std::function<bool()> installed;
    return installed;
}

bool consoleLoggingOn() {
    std::function<bool()> isOn;
    {
        // The lock covers only the copy. The switch runs after its release, because a switch that
        // itself called setConsoleLoggingSwitch would otherwise deadlock on this non-recursive
        // mutex.
        std::lock_guard lock(gSwitchMutex);
        isOn = consoleSwitch();
    }
    // Calling an empty std::function throws, so the test must come first.
    return isOn && isOn();
}

void countForDevelopers(std::int64_t change, const std::string& attribute) {
    if (!consoleLoggingOn()) return;
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    std::string key = std::string(VQInAppAnalytics::kCounterKeyPrefix) + attribute;
    // The change is signed: a stored count of 5 with a change of -2 becomes 3.
    defaults.setInteger(defaults.integerForKey(key) + change, key);
}

platform::InAppAnalyticsService& service() { return *platform::InAppAnalyticsService::shared(); }
} // namespace

void VQInAppAnalytics::setValueForCustomDimension(const std::string& value, int dimension) {
    service().setValueForCustomDimension(value, dimension);
}

void VQInAppAnalytics::setValueForProfileAttribute(const platform::Value& value, const std::string& attribute) {
    service().setValueForProfileAttribute(value, attribute);
}

void VQInAppAnalytics::incrementValueBy(std::int64_t amount, const std::string& attribute) {
    countForDevelopers(amount, attribute);
    service().incrementValueBy(amount, attribute);
}

void VQInAppAnalytics::decrementValueBy(std::int64_t amount, const std::string& attribute) {
    // Only the mirrored count takes the negated amount; the service has its own decrement call and
    // expects the amount as given.
    countForDevelopers(-amount, attribute);
    service().decrementValueBy(amount, attribute);
}

void VQInAppAnalytics::deleteProfileAttribute(const std::string& attribute) { service().deleteProfileAttribute(attribute); }
void VQInAppAnalytics::integrate(const std::string& appKey) { service().integrate(appKey); }
bool VQInAppAnalytics::isIntegrated() { return service().appKey().has_value(); }
void VQInAppAnalytics::setCustomerId(const std::string& customerId) { service().setCustomerId(customerId); }
void VQInAppAnalytics::setCustomerEmail(const std::optional<std::string>& email) { service().setCustomerEmail(email); }

void VQInAppAnalytics::setInAppMessageDismissButtonImageName(const std::string& imageName) {
    service().setInAppMessageDismissButtonImageName(imageName);
}

void VQInAppAnalytics::openSession() { service().openSession(); }
void VQInAppAnalytics::closeSession() { service().closeSession(); }
void VQInAppAnalytics::upload() { service().upload(); }
void VQInAppAnalytics::dismissCurrentInAppMessage() { service().dismissCurrentInAppMessage(); }
void VQInAppAnalytics::triggerInAppMessage(const std::string& triggerName) { service().triggerInAppMessage(triggerName); }
void VQInAppAnalytics::setPushToken(const platform::Data& deviceToken) { service().setPushToken(deviceToken); }

void VQInAppAnalytics::handlePushNotificationOpened(const platform::Dictionary& userInfo) {
    service().handlePushNotificationOpened(userInfo);
}

void VQInAppAnalytics::handleTestModeURL(const std::string& url) { service().handleTestModeURL(url); }

void VQInAppAnalytics::tagEvent(const std::string& name, std::optional<platform::Dictionary> attributes,
                                std::optional<std::int64_t> customerValueIncrease) {
    // Works on the by-value parameter, so the caller's own dictionary keeps its texts. Absent
    // attributes stay absent instead of becoming an empty dictionary.
    if (attributes) VQDLogRedaction::redact(*attributes);
    service().tagEvent(name, std::move(attributes), customerValueIncrease);
}

void VQInAppAnalytics::tagEvent(const std::string& name, platform::InAppAnalyticsService::DeferredAttributes attributes,
                                std::optional<std::int64_t> customerValueIncrease) {
    service().tagEvent(name, std::move(attributes), customerValueIncrease);
}

void VQInAppAnalytics::tagScreen(const std::string& name) { service().tagScreen(name); }

void VQInAppAnalytics::setConsoleLoggingSwitch(std::function<bool()> isOn) {
    std::lock_guard lock(gSwitchMutex);
    consoleSwitch() = std::move(isOn);
}

void VQInAppAnalytics::resetForTesting() { setConsoleLoggingSwitch(nullptr); }

namespace {
// Initialising this constant does the registration; its value is not read, hence the attribute.
[[maybe_unused]] const bool kVQInAppAnalyticsResetRegistered = platform::ResetRegistry::add(&VQInAppAnalytics::resetForTesting);
} // namespace
