#include "Classes/app/VQScreenCatalogueHookup.h"

#include "Classes/ui/VQUNavigationTabBar.h"
#include "Classes/ui/VQUScreenCatalogue.h"
#include "platform/ui/Window.h"

namespace {

// The application's root as the launch leaves it: the global task controller on screen with
// the bottom bar shown.
std::optional<VQUScreenCatalogue::ReadyCheck> openHome(const VQUScreenCatalogue::Parameters&) {
    return VQUScreenCatalogue::ReadyCheck([] {
        auto window = platform::Window::keyWindow();
        auto bar = VQUNavigationTabBar::sharedInstance();
        return window && !window->isHidden() && bar->window() == window.get() && !bar->isHidden();
    });
}

} // namespace

void VQScreenCatalogueHookup::install() {
    auto& catalogue = VQUScreenCatalogue::sharedInstance();
    catalogue.registerScreen("home", openHome);
}
