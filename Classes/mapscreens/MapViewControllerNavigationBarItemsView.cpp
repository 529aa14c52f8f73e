/*
 * Builds a clear view with two equally wide, full-height buttons. The constructor creates and
 * places the buttons, but only make() adds them as subviews, so a view constructed directly holds
 * buttons it does not display.
 */
#include "Classes/mapscreens/MapViewControllerNavigationBarItemsView.h"

#include "platform/ui/Color.h"

#include <cmath>

std::shared_ptr<MapViewControllerNavigationBarItemsView> MapViewControllerNavigationBarItemsView::make(platform::Rect frame,
                                                                                                       double interItemGap) {
    auto view = std::make_shared<MapViewControllerNavigationBarItemsView>(frame, interItemGap);
    view->addSubview(view->searchButton_);
    view->addSubview(view->filterButton_);
    return view;
}

MapViewControllerNavigationBarItemsView::MapViewControllerNavigationBarItemsView(platform::Rect frame, double interItemGap)
    : platform::View(frame) {
    setBackgroundColor(platform::Color::clearColor());
    const double h = bounds().size.height;
    // The halves are worked out in single precision, as the bar's layout always was.
    const float width = std::floor(static_cast<float>((bounds().size.width - interItemGap) * 0.5));
    // Both values are floored, so the buttons start and end on whole points and a remainder stays
    // at the right edge. With a width of 101 and no gap, 50.5 becomes 50: both buttons are 50 wide
    // and the filter button starts at 50.
    const float filterX = std::floor(static_cast<float>(interItemGap * 0.5 + width));
    const unsigned stretch = platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight;
    searchButton_ = std::make_shared<platform::Button>(platform::Rect{0, 0, width, h}, platform::ButtonType::Custom);
    searchButton_->setAutoresizingMask(stretch);
    filterButton_ = std::make_shared<platform::Button>(platform::Rect{filterX, 0, width, h}, platform::ButtonType::Custom);
    filterButton_->setAutoresizingMask(stretch);
}
