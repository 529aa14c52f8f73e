#pragma once

#include "Classes/cards/VQFPageObject.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Geometry.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>

struct VQUCardRowClass;

// What a table list card kind sets once: its row class and height, names for logging, the cap
// on rows, separators and the page that shows the whole list.
struct VQFTableListCardControllerConfiguration {
    VQFTableListCardControllerConfiguration();

    std::optional<std::string> cardName;
    const VQUCardRowClass* cardRowClass = nullptr;
    std::optional<std::string> titleRowName;
    std::optional<std::string> itemRowName;
    float rowHeight = 0;
    unsigned long separatorStyle = 0;
    std::uint32_t maximumVisibleItems = 0; // 0: every item
    bool disableHeader = false;
    platform::EdgeInsets separatorInset;
    std::optional<std::string> fullListPageManagerPageName;
    platform::Dictionary fullListPageManagerPageParameters;
    std::map<std::string, VQFPageObject> dataForFullListPage;
};
