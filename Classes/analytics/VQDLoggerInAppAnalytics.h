#pragma once

#include "Classes/analytics/VQDLoggedEvent.h"

#include "platform/foundation/Value.h"

#include <memory>
#include <string>
#include <vector>

// Which analytics events reach the in-app analytics service, and with which attributes: the
// logger hands every event of its central entry here before storing or holding it.
class VQDLoggerInAppAnalytics {
public:
    // The logger's hand-over: a UI event is kept by the service as it is, never copied, and its
    // attributes are picked only when the service's calls are read.
    static void inAppAnalyticsLogEvent(const std::shared_ptr<const VQDLoggedEvent>& event);
    // The same for parameters as a map.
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

private:
    // The events other than UI events: few, each tagged with attributes picked there and then.
    static void inAppAnalyticsLogOtherEvent(const std::string& event, const platform::Dictionary& parameters);
};
