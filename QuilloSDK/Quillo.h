#pragma once

#include "QuilloSDK/QuilloCommon.h"

// The SDK's entry points for the host; here the tracing mask and the diagnostic log.
class VQ_EXPORT Quillo {
public:
    static QuilloLoggingOption loggingOptions();
    // Replaces the whole mask.
    static void setLoggingOption(QuilloLoggingOption options);
    static void cacheLogContent(const std::string& text);
    static bool writeCacheToFile();
};
