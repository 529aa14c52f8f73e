#pragma once

#include "Classes/map/VQDMapFilter.h"
#include "Classes/map/VQDMapServerList.h"

#include <memory>
#include <vector>

inline constexpr const char* kVQDMapFiltersChangedNotification = "kVQDMapFiltersChangedNotification";

// The genre filters of the world map: five built-in ones, replaced in memory by the server's
// list when one arrives. Main thread.
class VQDMapFilters : public VQDMapServerList {
public:
    VQDMapFilters();
    static std::shared_ptr<VQDMapFilters> sharedVQDMapFilters();
    static void resetForTesting();

    std::vector<std::shared_ptr<VQDMapFilter>> mapFilters() const { return filters_; }
    void refreshFilters() { refresh(); }
    void applicationNeedsFilterRefresh() { applicationNeedsRefresh(); }
    // Posts the change notification (on a later main-loop turn) when at least one filter was read;
    // a list left empty by a later "filters" element then holds only the "all" filter.
    void updateFiltersFromDataDocument(const VQDDataDocument& document);

protected:
    void updateFromDataDocument(const VQDDataDocument& document) override { updateFiltersFromDataDocument(document); }

private:
    std::vector<std::shared_ptr<VQDMapFilter>> filters_;
};
