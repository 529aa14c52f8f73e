#pragma once

#include "Classes/cards/VQUTableViewCellProvider.h"

// The rows of a search-history list; its objects are PeravoQuery.
class VQUPUSCoreDataSearchHistoryCellProvider : public VQUTableViewCellProvider {
public:
    using VQUTableViewCellProvider::configureCell;
    using VQUTableViewCellProvider::configuredCellForObject;
    using VQUTableViewCellProvider::VQUTableViewCellProvider;
    platform::TableViewCellPtr configuredCellForObject(const std::shared_ptr<void>& object, bool visible) override;
    void configureCell(platform::TableViewCell& cell, const std::shared_ptr<void>& object, bool visible) override;
    double cellHeightForObject(const std::shared_ptr<void>& object) override;
    // The same from whether the search is pending (query type 8 or 9), for a list that knows it
    // without reading the row.
    static double cellHeightForSearch(bool pending);
};
