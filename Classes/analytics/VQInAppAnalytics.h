#pragma once

#include "platform/foundation/Value.h"
#include "platform/system/InAppAnalyticsService.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// The user defaults whose texts the shell hands to the service's custom dimensions 0 to 4.
inline constexpr const char* inAppAnalyticsCustomDimension0 = "localytics_custom_dimension_0";
inline constexpr const char* inAppAnalyticsCustomDimension1 = "localytics_custom_dimension_1";
inline constexpr const char* inAppAnalyticsCustomDimension2 = "localytics_custom_dimension_2";
inline constexpr const char* inAppAnalyticsCustomDimension3 = "localytics_custom_dimension_3";
inline constexpr const char* inAppAnalyticsCustomDimension4 = "localytics_custom_dimension_4";

// The application's one way to the in-app messaging and analytics service: class operations
// only, passed through unchanged, except that while console logging of events is on the
// profile counters are also kept in the user defaults for developers.
class VQInAppAnalytics {
public:
    static constexpr const char* kCounterKeyPrefix = "VQInAppAnalytics-";
    // The service's application key as the session document delivers it.
    static constexpr const char* kSessionDocumentKeyDefaultsKey = "inapp_analytics_key";

    static void setValueForCustomDimension(const std::string& value, int dimension);
    static void setValueForProfileAttribute(const platform::Value& value, const std::string& attribute);
    static void incrementValueBy(std::int64_t amount, const std::string& attribute);
    static void decrementValueBy(std::int64_t amount, const std::string& attribute);
    static void deleteProfileAttribute(const std::string& attribute);

    static void integrate(const std::string& appKey);
    // Whether this run has started the service.
    static bool isIntegrated();
    static void setCustomerId(const std::string& customerId);
    static void setCustomerEmail(const std::optional<std::string>& email);
    static void setInAppMessageDismissButtonImageName(const std::string& imageName);
    static void openSession();
    static void closeSession();
    static void upload();
    static void dismissCurrentInAppMessage();
    static void triggerInAppMessage(const std::string& triggerName);
    static void setPushToken(const platform::Data& deviceToken);
    static void handlePushNotificationOpened(const platform::Dictionary& userInfo);
    static void handleTestModeURL(const std::string& url);
    // Attribute values lose any secret a URL in them carries before they leave.
    static void tagEvent(const std::string& name, std::optional<platform::Dictionary> attributes = std::nullopt,
                         std::optional<std::int64_t> customerValueIncrease = std::nullopt);
    // The same for attributes made only when the service's calls are read: their `make`
    // redacts what it makes.
    static void tagEvent(const std::string& name, platform::InAppAnalyticsService::DeferredAttributes attributes,
                         std::optional<std::int64_t> customerValueIncrease = std::nullopt);
    static void tagScreen(const std::string& name);

    // Whether console logging of events is on: the log centre, which sits above, installs its
    // switch at launch; none reads as off.
    static void setConsoleLoggingSwitch(std::function<bool()> isOn);
    static void resetForTesting();
};
