#pragma once

#include <cstdint>

// Told, by player type, which entries a switcher's menu is about to show (once each, in row
// order) and which one the user chose (before the item plays again).
class VQDPlayerSwitcherButtonDelegate {
public:
    virtual ~VQDPlayerSwitcherButtonDelegate() = default;
    virtual void playerMenuItemDisplayed(std::int64_t playerType) = 0;
    virtual void playerMenuItemSelected(std::int64_t playerType) = 0;
};
