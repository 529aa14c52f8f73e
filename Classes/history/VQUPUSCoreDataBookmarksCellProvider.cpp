#include "Classes/history/VQUPUSCoreDataBookmarksCellProvider.h"

#include "Classes/history/PeravoBookmark.h"
#include "Classes/history/VQUHistoryItemCell.h"

platform::TableViewCellPtr VQUPUSCoreDataBookmarksCellProvider::configuredCellForObject(const std::shared_ptr<void>& object,
                                                                                        bool visible) {
    auto cell = tableView()->dequeueReusableCellWithIdentifier(VQUHistoryItemCell::kBookmarkReuseIdentifier);
    if (!cell) cell = std::make_shared<VQUHistoryItemCell>(VQUHistoryItemCell::kBookmarkReuseIdentifier);
    configureCell(*cell, object, visible);
    return cell;
}

void VQUPUSCoreDataBookmarksCellProvider::configureCell(platform::TableViewCell& cell, const std::shared_ptr<void>& object,
                                                        bool) {
    if (auto* row = dynamic_cast<VQUHistoryItemCell*>(&cell)) row->setBookmark(std::static_pointer_cast<PeravoBookmark>(object));
}

double VQUPUSCoreDataBookmarksCellProvider::cellHeightForObject(const std::shared_ptr<void>&) { return kBookmarkRowHeight; }
