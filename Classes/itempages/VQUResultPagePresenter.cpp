#include "Classes/itempages/VQUResultPagePresenter.h"

#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/PeravoWebSite.h"
#include "Classes/app/VarnelloController.h"
#include "Classes/itempages/StationInfoController.h"
#include "Classes/pages/SearchResultsViewController.h"
#include "Classes/recognition/VQSearchResultHandler.h"
#include "Classes/ui/UIViewController+AdditionalProperties.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"

namespace {

bool isShownAsItemPage(const PeravoItem& item) {
    switch (item.itemType()) {
    case PeravoDataTypeTrack:
    case PeravoDataTypeLyricsMatch:
    case PeravoDataTypeArtist:
    case PeravoDataTypeAlbum: return true;
    default: return false;
    }
}

} // namespace

platform::ViewControllerPtr VQUResultPagePresenter::resultPageForHandler(const VQSearchResultHandler& handler) {
    const auto& list = handler.itemList();
    if (!list) return nullptr;
    if (list->count() == 1) {
        const auto item = list->objectAtIndex(0);
        if (auto site = std::dynamic_pointer_cast<PeravoWebSite>(item); site && site->isStation())
            return StationInfoController::initWithWebSite(site);
        if (item && isShownAsItemPage(*item)) return nullptr;
    }
    auto screen = SearchResultsViewController::initWithQuery(handler.currentQuery(), list);
    setLogGAEventPageIdentity(*screen, std::string(list->count() > 0 ? kResultsPageIdentity : kNoResultsPageIdentity));
    return screen;
}

void VQUResultPagePresenter::presentResultPage(VQSearchResultHandler&, const platform::ViewControllerPtr& page) {
    auto navigation = VarnelloController::sharedInstance()->navigationController();
    if (!page || !navigation) return;
    navigation->pushViewController(page, true);
    if (auto info = std::dynamic_pointer_cast<InfoViewController>(page)) info->listenForLocationNotification();
}

bool VQUResultPagePresenter::isResultPageReady(const platform::ViewControllerPtr& page) const {
    if (!page || !page->isViewLoaded() || !page->view()->window()) return false;
    if (auto station = std::dynamic_pointer_cast<StationInfoController>(page))
        return !station->isRequestingInfo() && !station->isRequestingPlaylist() && station->playlist() != nullptr &&
               station->showsArtwork();
    return true;
}
