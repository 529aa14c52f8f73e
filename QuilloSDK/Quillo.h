#pragma once

#include "QuilloSDK/QuilloCommon.h"

class QuilloDataCommandResult;
class QuilloDataDynamicResponse;

// The SDK's entry points for the host: credentials, wake-up pattern, conversation state, the
// tracing mask and the diagnostic log.
class VQ_EXPORT Quillo {
public:
    static std::string SDKVersion() { return "1.2"; }
    static void setClientID(const std::string& clientID);
    static void setClientKey(const std::string& clientKey);
    static void setWakeUpPattern(const std::string& pattern);
    static std::string wakeUpPattern();
    static void clearConversationState();
    // A client action's dynamic response (a JSON dictionary, bound here) takes over the conversation
    // state (none clears it) and the command result's responses; anything else changes nothing.
    static void handleDynamicResponse(const platform::Value& response, QuilloDataCommandResult& result);
    static void handleDynamicResponse(const QuilloDataDynamicResponse& response, QuilloDataCommandResult& result);

    static QuilloLoggingOption loggingOptions();
    // Replaces the whole mask.
    static void setLoggingOption(QuilloLoggingOption options);
    static void cacheLogContent(const std::string& text);
    static bool writeCacheToFile();
};
