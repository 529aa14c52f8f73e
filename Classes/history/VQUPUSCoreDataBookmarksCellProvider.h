#pragma once

#include "Classes/cards/VQUTableViewCellProvider.h"

// The rows of a favourites list; its objects are PeravoBookmark, shown in their item's own row.
class VQUPUSCoreDataBookmarksCellProvider : public VQUTableViewCellProvider {
public:
    using VQUTableViewCellProvider::configureCell;
    using VQUTableViewCellProvider::configuredCellForObject;
    using VQUTableViewCellProvider::VQUTableViewCellProvider;
    // None for a favourite whose item has no row kind (the stores hold only tracks, artists,
    // albums and sites).
    platform::TableViewCellPtr configuredCellForObject(const std::shared_ptr<void>& object, bool visible) override;
    void configureCell(platform::TableViewCell& cell, const std::shared_ptr<void>& object, bool visible) override;
    double cellHeightForObject(const std::shared_ptr<void>& object) override;
};
