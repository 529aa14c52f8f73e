#pragma once

#include "Classes/map/VQDMapPlace.h"
#include "Classes/map/VQDMapServerList.h"

#include <memory>
#include <vector>

inline constexpr const char* kVQDMapPlacesChangedNotification = "kVQDMapPlacesChangedNotification";

// The places of the world map: the built-in list ("maps-default-places.plist"), replaced in
// memory by the server's list when one arrives. Main thread.
class VQDMapPlaces : public VQDMapServerList {
public:
    static constexpr const char* kResourceName = "maps-default-places";

    VQDMapPlaces();
    static std::shared_ptr<VQDMapPlaces> sharedVQDMapPlaces();
    static void resetForTesting();

    std::vector<std::shared_ptr<VQDMapPlace>> mapPlaces() const { return places_; }
    void refreshPlaces() { refresh(); }
    void applicationNeedsPlacesRefresh() { applicationNeedsRefresh(); }
    // Posts the change notification (on a later main-loop turn) when at least one place was read.
    void updatePlacesFromDataDocument(const VQDDataDocument& document);

protected:
    void updateFromDataDocument(const VQDDataDocument& document) override { updatePlacesFromDataDocument(document); }

private:
    std::vector<std::shared_ptr<VQDMapPlace>> places_;
};
