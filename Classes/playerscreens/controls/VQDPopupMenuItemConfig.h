#pragma once

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"

#include <memory>
#include <optional>
#include <string>

// One entry of a popup menu: its text, the image view made from its image, whether it can be
// chosen, and a value the menu hands back untouched with the entry.
class VQDPopupMenuItemConfig {
public:
    // With an image, the accessory view is a new image view of the image's size at the origin.
    static std::shared_ptr<VQDPopupMenuItemConfig> initWithMenuItemString(std::optional<std::string> menuItemString,
                                                                          std::shared_ptr<const platform::Image> menuItemImage,
                                                                          bool enabled, std::shared_ptr<const void> userInfo);

    VQDPopupMenuItemConfig(std::optional<std::string> menuItemString, std::shared_ptr<platform::ImageView> accessoryView,
                           bool enabled, std::shared_ptr<const void> userInfo)
        : menuItemString_(std::move(menuItemString)), accessoryView_(std::move(accessoryView)), enabled_(enabled),
          userInfo_(std::move(userInfo)) {}

    const std::optional<std::string>& menuItemString() const { return menuItemString_; }
    const std::shared_ptr<platform::ImageView>& accessoryView() const { return accessoryView_; }
    bool enabled() const { return enabled_; }
    const std::shared_ptr<const void>& userInfo() const { return userInfo_; }

private:
    std::optional<std::string> menuItemString_;
    std::shared_ptr<platform::ImageView> accessoryView_;
    bool enabled_;
    std::shared_ptr<const void> userInfo_;
};

using VQDPopupMenuItemConfigPtr = std::shared_ptr<VQDPopupMenuItemConfig>;
