#pragma once

#include <optional>
#include <string>

// Where a share was started, carried into its analytics events.
struct VQSocialShareManagerLoggingInfo {
    std::string pageName;
    std::optional<std::string> cardName;
    long position = 0;
    long positionOnPage = 0;
    std::string useContext;
    std::string tapSource;
};
