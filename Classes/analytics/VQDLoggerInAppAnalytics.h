#pragma once

#include "platform/foundation/Value.h"

#include <string>
#include <vector>

// Which analytics events reach the in-app analytics service, and with which attributes: the
// logger hands every event of its central entry here before storing or holding it.
class VQDLoggerInAppAnalytics {
public:
    static void inAppAnalyticsLogNowWithEvent(const std::string& event, const std::string& group,
                                              const platform::Dictionary& parameters,
                                              const std::vector<std::string>& orderedParamKeys);
    // Tags a UI event (with the customer value its extra "value" names) and answers the attributes.
    static platform::Dictionary inAppAnalyticsLogNowUiElementEventWithAttributes(const platform::Dictionary& parameters,
                                                                                 const std::string& event);
    // Copies each listed key whose value is a non-empty text, or any other value present.
    static void updateAttributesDictionary(platform::Dictionary& attributes, const platform::Dictionary& parameters,
                                           const std::vector<std::string>& keys);
    // "k:v,k2:v2:more" to {k: v, k2: "v2:more"}; pieces without a colon are skipped.
    static platform::Dictionary extraParamsStringToDictionary(const std::string& text);
    static bool extraParamKeyShouldBeReportedToInAppAnalytics(const std::string& key);
    static bool uiElementDisplayShouldBeReportToInAppAnalytics(const std::string& element);
};
