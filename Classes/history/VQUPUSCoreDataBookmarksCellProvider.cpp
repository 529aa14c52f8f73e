/*
 * Supplies table cells for bookmarks, reusing a queued cell of the item's type where possible and
 * otherwise building one from the bookmark's type value. New and reused cells pass through the
 * same configuration step, which sets the bookmarked item.
 */
#include "Classes/history/VQUPUSCoreDataBookmarksCellProvider.h"

#include "Classes/Model/PeravoItem.h"
#include "Classes/cards/VQUTableViewCellProviderDelegate.h"
#include "Classes/history/PeravoBookmark.h"
#include "Classes/pages/VQUPeravoTableCell.h"

platform::TableViewCellPtr VQUPUSCoreDataBookmarksCellProvider::configuredCellForObject(const std::shared_ptr<void>& object,
                                                                                        bool visible) {
    // The cast from void is unchecked, so the object must be a PeravoBookmark or null; another
    // type would be undefined behaviour.
    auto bookmark = std::static_pointer_cast<PeravoBookmark>(object);
    const auto& item = bookmark ? bookmark->blobItem() : nullptr;
    const auto identifier = item ? VQUPeravoTableCell::reuseIdentifierForType(item->itemType()) : std::nullopt;
    platform::TableViewCellPtr cell = identifier ? tableView()->dequeueReusableCellWithIdentifier(*identifier) : nullptr;
    if (!cell) {
        const auto rowClass =
            bookmark ? VQUPeravoTableCell::cellClassForType(std::uint64_t(bookmark->itemTypeValue())) : std::nullopt;
        // A null bookmark, or a type with no cell class, yields no cell, and the caller must
        // handle null.
        if (!rowClass) return nullptr;
        auto owner = delegate();
        // The host is null when there is no delegate or its view controller is not a
        // PeravoItemListHost.
        auto host = owner ? std::dynamic_pointer_cast<PeravoItemListHost>(owner->viewControllerForCellProvider(*this)) : nullptr;
        auto row = VQUPeravoTableCell::makeCellOfClass(*rowClass, host);
        row->setIsPopularityEnabled(false);
        cell = row;
    }
    configureCell(*cell, object, visible);
    return cell;
}

void VQUPUSCoreDataBookmarksCellProvider::configureCell(platform::TableViewCell& cell, const std::shared_ptr<void>& object,
                                                        bool visible) {
    auto bookmark = std::static_pointer_cast<PeravoBookmark>(object);
    if (auto* row = dynamic_cast<VQUPeravoTableCell*>(&cell)) row->setItem(bookmark ? bookmark->blobItem() : nullptr, visible);
}

double VQUPUSCoreDataBookmarksCellProvider::cellHeightForObject(const std::shared_ptr<void>& object) {
    auto bookmark = std::static_pointer_cast<PeravoBookmark>(object);
    const auto rowClass =
        bookmark ? VQUPeravoTableCell::cellClassForType(std::uint64_t(bookmark->itemTypeValue())) : std::nullopt;
    // Rows with no class of their own get the height of the base cell class, so a height is
    // returned even where no cell can be made.
    return VQUPeravoTableCell::preferredHeightForClass(rowClass.value_or(VQUPeravoTableCell::kClassName));
}
