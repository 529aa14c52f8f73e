#include "Classes/history/VQUPUSCoreDataSearchHistoryCellProvider.h"

#include "Classes/Model/PeravoQuery.h"
#include "Classes/history/VQUHistoryItemCell.h"

namespace {

bool isPendingHistoryQuery(const PeravoQuery& query) { return query.format3QueryType() == 8 || query.format3QueryType() == 9; }

} // namespace

platform::TableViewCellPtr VQUPUSCoreDataSearchHistoryCellProvider::configuredCellForObject(const std::shared_ptr<void>& object,
                                                                                            bool visible) {
    auto query = std::static_pointer_cast<PeravoQuery>(object);
    const char* identifier = query && isPendingHistoryQuery(*query) ? VQUHistoryItemCell::kPendingReuseIdentifier
                                                                    : VQUHistoryItemCell::kSearchReuseIdentifier;
    auto cell = tableView()->dequeueReusableCellWithIdentifier(identifier);
    if (!cell) cell = std::make_shared<VQUHistoryItemCell>(identifier);
    configureCell(*cell, object, visible);
    return cell;
}

void VQUPUSCoreDataSearchHistoryCellProvider::configureCell(platform::TableViewCell& cell, const std::shared_ptr<void>& object,
                                                            bool) {
    if (auto* row = dynamic_cast<VQUHistoryItemCell*>(&cell)) row->setQuery(std::static_pointer_cast<PeravoQuery>(object));
}

double VQUPUSCoreDataSearchHistoryCellProvider::cellHeightForObject(const std::shared_ptr<void>& object) {
    auto query = std::static_pointer_cast<PeravoQuery>(object);
    return query && isPendingHistoryQuery(*query) ? kPendingRowHeight : kQueryRowHeight;
}
