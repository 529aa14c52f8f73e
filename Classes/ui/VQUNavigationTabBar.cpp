#include "Classes/ui/VQUNavigationTabBar.h"

#include "platform/foundation/SharedInstance.h"

std::shared_ptr<VQUNavigationTabBar> VQUNavigationTabBar::sharedInstance() {
    return platform::SharedInstance<VQUNavigationTabBar>::get([] {
        auto bar = std::make_shared<VQUNavigationTabBar>();
        bar->setBackgroundColor(platform::Color::colorWithWhite(0.08, 0.97));
        return bar;
    });
}

void VQUNavigationTabBar::resetForTesting() { platform::SharedInstance<VQUNavigationTabBar>::reset(); }
