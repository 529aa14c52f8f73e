#pragma once

#include "platform/ui/Color.h"

#include <memory>
#include <optional>
#include <string>

// A background colour that replaces the card's for one cell (title and sponsor rows).
class VQUCardTableCellAppearanceOverride {
public:
    // Stores the lower-cased text and the colour of "ch,<text>" (none when unreadable); no
    // text clears both.
    void setBackgroundColorWithHexString(std::optional<std::string> hex);
    // Stores the lower-cased text and the colour as given, without reading the text.
    void setBackgroundColorWithHexString(std::optional<std::string> hex, platform::ColorPtr color);

    const std::optional<std::string>& backgroundColorHexString() const { return backgroundColorHexString_; }
    const platform::ColorPtr& backgroundColor() const { return backgroundColor_; }

private:
    std::optional<std::string> backgroundColorHexString_;
    platform::ColorPtr backgroundColor_;
};

using VQUCardTableCellAppearanceOverridePtr = std::shared_ptr<VQUCardTableCellAppearanceOverride>;
