/*
 * Makes, fills and sizes the rows of past searches. A row comes from the table's reuse pool or is
 * built with the page's item-list host, and both then pass through the same fill step. The height
 * is worked out from the query alone, without a cell.
 */
#include "Classes/history/VQUPUSCoreDataSearchHistoryCellProvider.h"

#include "Classes/Model/PeravoQuery.h"
#include "Classes/cards/VQUTableViewCellProviderDelegate.h"
#include "Classes/pages/PRVQueryTableCell.h"
#include "Classes/pages/VQUQueryPendingTableCell.h"

namespace {

bool isPendingHistoryQuery(const PeravoQuery& query) { return query.format3QueryType() == 8 || query.format3QueryType() == 9; }

} // namespace

platform::TableViewCellPtr VQUPUSCoreDataSearchHistoryCellProvider::configuredCellForObject(const std::shared_ptr<void>& object,
                                                                                            bool visible) {
    auto query = std::static_pointer_cast<PeravoQuery>(object);
    // A null query, or one for which the cell class names no reuse identifier, falls back to the
    // class name, so the dequeue and a newly built cell share one identifier.
    const std::string identifier = (query ? PRVQueryTableCell::queryCellReuseIdForPeravoQuery(*query) : std::nullopt)
                                       .value_or(PRVQueryTableCell::kClassName);
    auto cell = tableView()->dequeueReusableCellWithIdentifier(identifier);
    if (!cell) {
        auto owner = delegate();
        // The host stays null when the delegate is gone or its view controller is not a
        // PeravoItemListHost; the cell is then built without one.
        auto host = owner ? std::dynamic_pointer_cast<PeravoItemListHost>(owner->viewControllerForCellProvider(*this)) : nullptr;
        cell = PRVQueryTableCell::initWithItemListHost(host, identifier);
    }
    configureCell(*cell, object, visible);
    return cell;
}

void VQUPUSCoreDataSearchHistoryCellProvider::configureCell(platform::TableViewCell& cell, const std::shared_ptr<void>& object,
                                                            bool visible) {
    if (auto* row = dynamic_cast<PRVQueryTableCell*>(&cell))
        row->setQuery(std::static_pointer_cast<PeravoQuery>(object), visible);
}

double VQUPUSCoreDataSearchHistoryCellProvider::cellHeightForObject(const std::shared_ptr<void>& object) {
    auto query = std::static_pointer_cast<PeravoQuery>(object);
    // A null query counts as not pending and gets the featured row's height.
    return cellHeightForSearch(query && isPendingHistoryQuery(*query));
}

double VQUPUSCoreDataSearchHistoryCellProvider::cellHeightForSearch(bool pending) {
    return pending ? VQUQueryPendingTableCell::kRowHeight : VQUFeaturedImageTableCell::featuredRowHeight();
}
