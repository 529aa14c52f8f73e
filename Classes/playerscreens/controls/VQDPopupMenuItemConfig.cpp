/*
 * Builds a menu entry and wraps its optional image in an image view; without an image the
 * accessory view stays null, which the menu tests for.
 */
#include "Classes/playerscreens/controls/VQDPopupMenuItemConfig.h"

std::shared_ptr<VQDPopupMenuItemConfig>
VQDPopupMenuItemConfig::initWithMenuItemString(std::optional<std::string> menuItemString,
                                               std::shared_ptr<const platform::Image> menuItemImage, bool enabled,
                                               std::shared_ptr<const void> userInfo) {
    std::shared_ptr<platform::ImageView> accessoryView;
    if (menuItemImage) {
        // The size is read before the next line moves the image pointer away.
        accessoryView = std::make_shared<platform::ImageView>(platform::Rect({0, 0}, menuItemImage->size()));
        accessoryView->setImage(std::move(menuItemImage));
    }
    return std::make_shared<VQDPopupMenuItemConfig>(std::move(menuItemString), std::move(accessoryView), enabled,
                                                    std::move(userInfo));
}
