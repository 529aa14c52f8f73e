/*
 * Lets the screen catalogue open a playlist's detail page the way a user would: show the playlists
 * page, then tap a row. openPlaylistDetail checks the parameter and pushes the list; the ready
 * check it returns does the rest over repeated calls. It waits for the list to settle and the row
 * to load, taps once, then waits for the page on top to settle.
 */
#include "Classes/app/VQUPlaylistScreens.h"

#include "Classes/app/VarnelloController.h"
#include "Classes/cardkinds/playlist/VQUPlaylistCollectionCardController.h"
#include "Classes/cards/VQUCardPageController.h"
#include "Classes/cards/VQUPageManager.h"
#include "Classes/cards/VQUPageViewController.h"
#include "Classes/ui/VQUScreenCatalogue.h"
#include "platform/ui/NavigationController.h"

#include <charconv>

namespace {

// A page without a window is not on screen yet, and a busy one may still change. A null page
// counts as not settled.
bool pageSettled(const std::shared_ptr<VQUPageViewController>& page) {
    return page && page->isViewLoaded() && page->view()->window() && !page->isBusy();
}

std::shared_ptr<VQUPlaylistCollectionCardController> collectionCardOf(const VQUPageViewController& page) {
    for (const auto& card : page.pageController()->cardControllers())
        if (auto collection = std::dynamic_pointer_cast<VQUPlaylistCollectionCardController>(card)) return collection;
    return nullptr;
}

std::optional<VQUScreenCatalogue::ReadyCheck> openPlaylistDetail(const VQUScreenCatalogue::Parameters& parameters) {
    long row = 0;
    if (auto found = parameters.find("row"); found != parameters.end()) {
        const auto& text = found->second;
        // The whole text must be a number from 0 up: "2" passes, while an empty text, "2x" and
        // "-1" are refused before anything is pushed.
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), row);
        if (error != std::errc() || end != text.data() + text.size() || row < 0) return std::nullopt;
    }
    auto navigation = VarnelloController::sharedInstance()->navigationController();
    auto list = std::dynamic_pointer_cast<VQUPageViewController>(
        VQUPageManager::sharedPageManager()->pageViewControllerFromPageMapWithPageName("playlists_page", {}));
    if (!navigation || !list) return std::nullopt;
    navigation->pushViewController(list, false);
    // Held by pointer so that the flag outlives this call and copies of the check agree on whether
    // the tap was made.
    auto tapped = std::make_shared<bool>(false);
    return VQUScreenCatalogue::ReadyCheck([navigation, list, row, tapped] {
        if (!*tapped) {
            if (!pageSettled(list)) return false;
            auto card = collectionCardOf(*list);
            const auto& table = list->pageController()->cardTableView();
            // Rows count from 0. With 3 playlists in, row=2 is tapped even if more are still to
            // come, while row=3 waits until loading has ended and is then reported as not there. A
            // settled page without a collection card counts as 0 playlists and is reported at
            // once.
            const long count = card ? static_cast<long>(card->playlists().size()) : 0;
            // Every playlist the library has is in, and the row asked for is not among them.
            if (count <= row && (!card || (!card->isLoadingMoreItems() && !card->partialPlaylistsCollectionRepresentative()))) {
                VQUScreenCatalogue::sharedInstance().cannotBeReady(
                    "the device library has " + std::to_string(count) + (count == 1 ? " playlist" : " playlists") +
                    (count == 0 ? "" : ", and row=" + std::to_string(row) + " is not one of them") +
                    " (VARNELLO_MUSIC names the folder of the library)");
                return false;
            }
            // More playlists are on their way, or there is no table to tap yet; the next call
            // looks again.
            if (!card || !table || count <= row) return false;
            // As the card table reports the user's tap on the row.
            card->base_cardTableViewDidSelectCardRowInSection(*table, 0, row, nullptr, card->cardIdentifier());
            *tapped = true;
        }
        // A top controller that is not a card page casts to null, which pageSettled refuses. The
        // list still being on top means the detail page has not been pushed yet.
        auto detail = std::dynamic_pointer_cast<VQUPageViewController>(navigation->topViewController());
        return detail != list && pageSettled(detail);
    });
}

} // namespace

void registerPlaylistScreens(VQUScreenCatalogue& catalogue) { catalogue.registerScreen("playlist-detail", openPlaylistDetail); }
