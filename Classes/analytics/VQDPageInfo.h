#pragma once

#include "platform/foundation/Date.h"
#include "platform/foundation/URL.h"

#include <optional>
#include <string>

// One visit of a page, as page-flow logging remembers it.
struct VQDPageInfo {
    std::optional<std::string> name;
    std::optional<std::string> previousName;
    platform::Date enterDate;
    std::optional<std::string> itemID;
    std::string itemIDType = "none"; // never empty
    std::optional<platform::URL> URL;
    std::optional<std::string> campaignName;
};
