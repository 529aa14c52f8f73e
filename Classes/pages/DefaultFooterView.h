#pragma once

#include "platform/ui/MapGeometry.h"
#include "platform/ui/MapView.h"
#include "platform/ui/View.h"

#include <memory>
#include <optional>
#include <string>

class CompanyFooterViewDelegate;

// The footer of the info screens' tables: stacks an optional map part (190 points) and company
// part (88 points), growing by each. Its parts are its subviews. Main thread.
class DefaultFooterView : public platform::View {
public:
    explicit DefaultFooterView(platform::Rect frame) : View(frame) {}
    std::string className() const override { return "DefaultFooterView"; }

    // The map of the map part, none without one.
    std::shared_ptr<platform::MapView> mapView() const;
    // With a location: adds the map part unless there is one (which stays as it is); without:
    // removes it.
    void setMapLocation(const std::optional<platform::LocationCoordinate2D>& location, const std::optional<std::string>& title);
    void setShowCompanyView(bool show) { setShowCompanyView(show, {}); }
    void setShowCompanyView(bool show, std::weak_ptr<CompanyFooterViewDelegate> delegate);

private:
    void growBy(double height);
};
