#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/View.h"

#include <memory>

// The map screen's two navigation bar buttons side by side: search on the left, filter on the
// right, a gap between them; both stretch with the view.
class MapViewControllerNavigationBarItemsView : public platform::View {
public:
    // The buttons join once the view is shared.
    static std::shared_ptr<MapViewControllerNavigationBarItemsView> make(platform::Rect frame, double interItemGap = 0);
    explicit MapViewControllerNavigationBarItemsView(platform::Rect frame, double interItemGap = 0);
    std::string className() const override { return "MapViewControllerNavigationBarItemsView"; }

    const std::shared_ptr<platform::Button>& searchButton() const { return searchButton_; }
    const std::shared_ptr<platform::Button>& filterButton() const { return filterButton_; }

private:
    std::shared_ptr<platform::Button> searchButton_;
    std::shared_ptr<platform::Button> filterButton_;
};
