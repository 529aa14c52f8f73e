#include "Classes/app/VQScreenCatalogueHookup.h"

#include "Classes/app/VarnelloController.h"
#include "Classes/ui/VQULegacyTextSearchViewController.h"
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

// The text search over the home screen, with the term of "term=" typed in and its suggestions
// answered (or failed). It opens once the launch's own screens (the migration's) have gone.
std::optional<VQUScreenCatalogue::ReadyCheck> openSearch(const VQUScreenCatalogue::Parameters& parameters) {
    auto term = parameters.count("term") ? std::optional<std::string>(parameters.at("term")) : std::nullopt;
    auto screen = std::make_shared<std::shared_ptr<VQULegacyTextSearchViewController>>();
    return VQUScreenCatalogue::ReadyCheck([term, screen] {
        if (!*screen) {
            auto navigation = VarnelloController::sharedInstance()->navigationController();
            if (!navigation || navigation->presentedViewController()) return false;
            *screen = VQULegacyTextSearchViewController::presentLegacyTextSearch(term);
            if (!*screen) return false;
        }
        auto& shown = **screen;
        return shown.isViewLoaded() && shown.view()->window() && !shown.isFetchingSuggestions();
    });
}

} // namespace

void VQScreenCatalogueHookup::install() {
    auto& catalogue = VQUScreenCatalogue::sharedInstance();
    catalogue.registerScreen("home", openHome);
    catalogue.registerScreen("search", openSearch);
}
