#pragma once

#include "platform/media/MediaItem.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/TableViewCell.h"

#include <optional>
#include <vector>

class VQViewController;

// What a screen that hosts item rows offers them. Main thread.
class PeravoItemListHost {
public:
    virtual ~PeravoItemListHost() = default;
    // Selects the row without animation.
    virtual void setSelection(const std::optional<platform::IndexPath>& indexPath) = 0;
    // Deselects the selected row, animated.
    virtual void clearSelection() = 0;
    virtual bool showTrending() const = 0;
    virtual std::optional<platform::IndexPath> indexOfCell(const platform::TableViewCell& cell) = 0;
    // The device-library songs of the host's list.
    virtual std::vector<platform::MediaItem> iPodMediaItems() { return {}; }
    // The screen whose navigation controller opens pages.
    virtual VQViewController* controller() = 0;
};
