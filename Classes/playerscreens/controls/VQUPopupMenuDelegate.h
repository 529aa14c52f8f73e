#pragma once

#include "Classes/playerscreens/controls/VQDPopupMenuItemConfig.h"

#include <cstdint>

// Told which entry of a popup menu the user chose, while the menu closes.
class VQUPopupMenuDelegate {
public:
    virtual ~VQUPopupMenuDelegate() = default;
    virtual void menuItemSelectedWithIndex(std::int64_t index, const VQDPopupMenuItemConfigPtr& menuItem) = 0;
};
