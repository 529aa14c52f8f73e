#pragma once

#include <cstdint>
#include <optional>
#include <string>

// A service's entry in the player switcher's menu. Images are named resources.
struct VQDAudioPlayerPopupMenuItemConfig {
    std::int64_t playerType = 0;
    std::string menuItemString;
    std::optional<std::string> menuItemImage;
    std::optional<std::string> switcherButtonImage;
    bool showMenuItemOnlyWhenPlayable = false;
    bool enabled = true;
    std::string menuItemLoggingString;

    static VQDAudioPlayerPopupMenuItemConfig initWithMenuImages(std::int64_t playerType, std::string menuItemString,
                                                                std::optional<std::string> menuItemImage,
                                                                std::optional<std::string> switcherButtonImage,
                                                                bool showMenuItemOnlyWhenPlayable) {
        VQDAudioPlayerPopupMenuItemConfig config;
        config.playerType = playerType;
        config.menuItemString = std::move(menuItemString);
        config.menuItemImage = std::move(menuItemImage);
        config.switcherButtonImage = std::move(switcherButtonImage);
        config.showMenuItemOnlyWhenPlayable = showMenuItemOnlyWhenPlayable;
        return config;
    }
};
