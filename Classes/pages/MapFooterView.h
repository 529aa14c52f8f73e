#pragma once

#include "platform/ui/Label.h"
#include "platform/ui/MapGeometry.h"
#include "platform/ui/MapView.h"
#include "platform/ui/View.h"

#include <memory>
#include <optional>
#include <string>

class SimpleMapAnnotation;

// The footer's map part: the place name over a small fixed map of the search's location with one
// pin. Main thread.
class MapFooterView : public platform::View {
public:
    static constexpr double kHeight = 190;

    MapFooterView(platform::Rect frame, platform::LocationCoordinate2D location);
    ~MapFooterView() override;
    std::string className() const override { return "MapFooterView"; }

    // None shows the title for a search without a place name.
    void setLocationString(const std::optional<std::string>& title);
    const std::shared_ptr<platform::Label>& mapTitle() const { return mapTitle_; }
    const std::shared_ptr<platform::MapView>& mapView() const { return mapView_; }
    const std::shared_ptr<SimpleMapAnnotation>& mapAnnotation() const { return mapAnnotation_; }

private:
    std::shared_ptr<platform::Label> mapTitle_;
    std::shared_ptr<platform::MapView> mapView_;
    std::shared_ptr<SimpleMapAnnotation> mapAnnotation_;
};
