#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// A service's entry in the player switcher's menu. Each service makes one and keeps it; the
// switcher rewrites `enabled` and `menuItemLoggingString` of that same entry whenever it builds
// a menu. Images are named resources. Main thread.
struct VQDAudioPlayerPopupMenuItemConfig {
    std::int64_t playerType = 0;
    std::string menuItemString;
    std::optional<std::string> menuItemImage;
    std::optional<std::string> switcherButtonImage;
    bool showMenuItemOnlyWhenPlayable = false;
    bool enabled = true;
    std::string menuItemLoggingString;

    static std::shared_ptr<VQDAudioPlayerPopupMenuItemConfig>
    initWithMenuImages(std::int64_t playerType, std::string menuItemString, std::optional<std::string> menuItemImage,
                       std::optional<std::string> switcherButtonImage, bool showMenuItemOnlyWhenPlayable) {
        auto config = std::make_shared<VQDAudioPlayerPopupMenuItemConfig>();
        config->playerType = playerType;
        config->menuItemString = std::move(menuItemString);
        config->menuItemImage = std::move(menuItemImage);
        config->switcherButtonImage = std::move(switcherButtonImage);
        config->showMenuItemOnlyWhenPlayable = showMenuItemOnlyWhenPlayable;
        return config;
    }
};

using VQDAudioPlayerPopupMenuItemConfigPtr = std::shared_ptr<VQDAudioPlayerPopupMenuItemConfig>;
