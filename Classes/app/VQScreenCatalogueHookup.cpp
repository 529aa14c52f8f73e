#include "Classes/app/VQScreenCatalogueHookup.h"

#include "Classes/ui/VQUGlobalTaskViewController.h"
#include "Classes/ui/VQUIAssistant.h"
#include "Classes/ui/VQUScreenCatalogue.h"
#include "platform/ui/Window.h"

namespace {

// The application's root as the launch leaves it: the global task controller on screen.
std::optional<VQUScreenCatalogue::ReadyCheck> openHome(const VQUScreenCatalogue::Parameters&) {
    return VQUScreenCatalogue::ReadyCheck([] {
        auto window = platform::Window::keyWindow();
        auto tasks = VQUIAssistant::sharedInstance()->globalTaskViewController();
        return window && !window->isHidden() && tasks && tasks->isViewLoaded() && tasks->view()->window() == window.get();
    });
}

} // namespace

void VQScreenCatalogueHookup::install() {
    auto& catalogue = VQUScreenCatalogue::sharedInstance();
    catalogue.registerScreen("home", openHome);
}
