#include "Classes/pages/DefaultFooterView.h"

#include "Classes/pages/CompanyFooterView.h"
#include "Classes/pages/MapFooterView.h"

using namespace platform;

namespace {

template <typename Part>
std::shared_ptr<Part> footerPart(const View& footer) {
    for (const auto& view : footer.subviews())
        if (auto part = std::dynamic_pointer_cast<Part>(view)) return part;
    return nullptr;
}

} // namespace

std::shared_ptr<MapView> DefaultFooterView::mapView() const {
    auto part = footerPart<MapFooterView>(*this);
    return part ? part->mapView() : nullptr;
}

void DefaultFooterView::growBy(double height) {
    Rect f = frame();
    f.size.height += height;
    setFrame(f);
}

void DefaultFooterView::setMapLocation(const std::optional<LocationCoordinate2D>& location,
                                       const std::optional<std::string>& title) {
    if (auto existing = footerPart<MapFooterView>(*this)) {
        if (location) return;
        existing->removeFromSuperview();
        growBy(-MapFooterView::kHeight);
        return;
    }
    if (!location) return;
    growBy(MapFooterView::kHeight);
    auto part = std::make_shared<MapFooterView>(Rect{0, 0, bounds().width(), MapFooterView::kHeight}, *location);
    part->setLocationString(title);
    part->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleBottomMargin);
    addSubview(part);
}

void DefaultFooterView::setShowCompanyView(bool show, std::weak_ptr<CompanyFooterViewDelegate> delegate) {
    if (show && !CompanyFooterView::canBeShown()) return;
    if (auto existing = footerPart<CompanyFooterView>(*this)) {
        existing->setCompanyFooterViewDelegate(delegate);
        if (show) return;
        existing->removeFromSuperview();
        existing->setCompanyFooterViewDelegate({});
        growBy(-CompanyFooterView::kHeight);
        return;
    }
    if (!show) return;
    double y = 0;
    for (const auto& view : subviews()) y += view->bounds().height();
    growBy(CompanyFooterView::kHeight);
    auto part = CompanyFooterView::initWithFrame({0, y, bounds().width(), CompanyFooterView::kHeight});
    part->setCompanyFooterViewDelegate(std::move(delegate));
    part->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleTopMargin);
    addSubview(part);
}
