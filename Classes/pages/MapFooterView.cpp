/*
 * Stacks a title line above a map that cannot be scrolled or zoomed, centred on the location given
 * at construction; only the title can be changed through this class later.
 */
#include "Classes/pages/MapFooterView.h"

#include "Classes/map/SimpleMapAnnotation.h"
#include "Classes/ui/VQULocalizedString.h"

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"

using namespace platform;

MapFooterView::MapFooterView(Rect frame, LocationCoordinate2D location) : View(frame) {
    const double W = frame.width(), H = frame.height();
    mapTitle_ = std::make_shared<Label>(Rect{2, 10, W - 4, 20});
    mapTitle_->setAutoresizingMask(AutoresizingFlexibleWidth);
    mapTitle_->setFont(Font::boldSystemFontOfSize(14));
    mapTitle_->setTextColor(Color::colorWithWhite(1, 0.9));
    mapTitle_->setBackgroundColor(Color::clearColor());
    mapTitle_->setLineBreakMode(LineBreakMode::ByTruncatingHead);
    addSubview(mapTitle_);

    // The map takes what is left below the title, which spans 10 to 30: at kHeight, 190, it is 160
    // high.
    mapView_ = std::make_shared<MapView>(Rect{0, 30, W, H - 30});
    mapView_->setScrollEnabled(false);
    mapView_->setZoomEnabled(false);
    mapView_->setAutoresizingMask(AutoresizingFlexibleWidth);
    mapView_->setRegion({location, {0.03, 0.03}}, false);
    mapAnnotation_ = std::make_shared<SimpleMapAnnotation>(location);
    mapView_->addAnnotation(mapAnnotation_);
    addSubview(mapView_);
}

// mapView() shares the map, which may outlive this view, so its delegate is cleared here.
MapFooterView::~MapFooterView() { mapView_->setDelegate({}); }

void MapFooterView::setLocationString(const std::optional<std::string>& title) {
    mapTitle_->setText(title ? *title : VQULocalizedString::searchLocationTitleWithoutLocationStringKey());
}
