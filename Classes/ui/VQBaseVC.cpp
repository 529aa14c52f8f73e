#include "Classes/ui/VQBaseVC.h"

#include "Classes/ui/VQUNavigationTabBar.h"

using namespace platform;

// No ad source is made here: no advertising manager enables ads for the zone.
VQBaseVC::VQBaseVC() : adZoneAtCreation_(VQBaseVC::adZone()) {}

void VQBaseVC::viewDidLoad() {
    if (contentView_) return;
    Rect b = view()->bounds();
    if (reserveSpaceForTabBar())
        b.size.height = std::max(0.0, b.height() - VQUNavigationTabBar::tabBarImageHeightWithoutDropShadow());
    contentView_ = std::make_shared<View>(b);
    contentView_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    view()->addSubview(contentView_);
}
