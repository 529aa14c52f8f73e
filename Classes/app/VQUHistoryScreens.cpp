#include "Classes/app/VQScreenCatalogueHookup.h"
#include "Classes/app/VQUHistoryHookup.h"
#include "Classes/app/VarnelloController.h"
#include "Classes/history/PendingSearchesViewController.h"
#include "Classes/history/ProfileViewControllerNew.h"
#include "Classes/history/VQUPUSAsyncCoreDataDataSource.h"
#include "Classes/ui/VQFTaskProgressGroup.h"
#include "Classes/ui/VQUGlobalTaskViewController.h"
#include "Classes/ui/VQUGlobalUITaskBookmarksAlert.h"
#include "Classes/ui/VQUIAssistant.h"
#include "Classes/ui/VQUScreenCatalogue.h"
#include "platform/ui/NavigationController.h"

namespace {

bool historyScreenSourceSettled(const std::shared_ptr<VQUPUSAsyncCoreDataDataSource>& source) {
    return source && source->maxNumberOfItemsToFetch() < 0 && !source->isLoading() && source->hasBeenLoadedOnce();
}

// Pushed once the launch's own screens (the first run's migration) have gone: a page pushed
// under them never appears, so its lists never load.
template <typename Screen>
std::optional<VQUScreenCatalogue::ReadyCheck> pushHistoryScreen(std::shared_ptr<Screen> screen,
                                                                std::function<bool(Screen&)> settled) {
    if (!VarnelloController::sharedInstance()->navigationController()) return std::nullopt;
    auto pushed = std::make_shared<bool>(false);
    return VQUScreenCatalogue::ReadyCheck([screen, settled, pushed] {
        if (!*pushed) {
            auto navigation = VarnelloController::sharedInstance()->navigationController();
            if (!navigation || navigation->presentedViewController()) return false;
            *pushed = true;
            navigation->pushViewController(screen, false);
        }
        return screen->isViewLoaded() && screen->view()->window() && settled(*screen);
    });
}

// The history page with both lists loaded in full ("tab=favorites" opens on the favourites).
std::optional<VQUScreenCatalogue::ReadyCheck> openHistory(const VQUScreenCatalogue::Parameters& parameters) {
    auto tab = parameters.find("tab");
    if (tab != parameters.end() && tab->second != "favorites" && tab->second != "searches") return std::nullopt;
    auto page = ProfileViewControllerNew::initShowFavorites(tab != parameters.end() && tab->second == "favorites");
    return pushHistoryScreen<ProfileViewControllerNew>(page, [](ProfileViewControllerNew& shown) {
        return historyScreenSourceSettled(shown.searchHistoryAsyncDataSource()) &&
               historyScreenSourceSettled(shown.bookmarkAsyncDataSource());
    });
}

std::optional<VQUScreenCatalogue::ReadyCheck> openPending(const VQUScreenCatalogue::Parameters&) {
    return pushHistoryScreen<PendingSearchesViewController>(
        std::make_shared<PendingSearchesViewController>(),
        [](PendingSearchesViewController& shown) { return historyScreenSourceSettled(shown.searchHistoryAsyncDataSource()); });
}

// The confirmation of a favourite added ("kind=removed": removed) over the home screen.
std::optional<VQUScreenCatalogue::ReadyCheck> openFavoriteConfirmation(const VQUScreenCatalogue::Parameters& parameters) {
    auto kind = parameters.find("kind");
    if (kind != parameters.end() && kind->second != "added" && kind->second != "removed") return std::nullopt;
    const bool adding = kind == parameters.end() || kind->second == "added";
    auto submitted = std::make_shared<std::shared_ptr<VQUGlobalUITaskBookmarksAlert>>();
    return VQUScreenCatalogue::ReadyCheck([adding, submitted] {
        auto controller = VQUIAssistant::sharedInstance()->globalTaskViewController();
        if (!controller || !controller->isViewLoaded() || !controller->view()->window()) return false;
        if (!*submitted) {
            // Over the home page as it settles: the confirmation shows for a moment only.
            if (!VQScreenCatalogueHookup::homeSettled()) return false;
            *submitted = VQUGlobalUITaskBookmarksAlert::initForAdding(adding);
            controller->submitGlobalUITask(*submitted);
        }
        // The group tells its alert on a later turn of the loop: ready once the alert shows it.
        auto presenter = VQUIAssistant::sharedInstance()->appWideWindowViewController();
        const auto& alert = controller->taskProgressAlertVC();
        return (*submitted)->progressIdentifier().has_value() && presenter && alert &&
               presenter->isAlertViewControllerPresent(alert) && alert->view()->window();
    });
}

} // namespace

void registerHistoryScreens(VQUScreenCatalogue& catalogue) {
    catalogue.registerScreen("history", openHistory);
    catalogue.registerScreen("pending", openPending);
    catalogue.registerScreen("favorite-confirmation", openFavoriteConfirmation);
}
