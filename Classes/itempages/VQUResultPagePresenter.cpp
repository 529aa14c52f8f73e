/*
 * Turns a recognition answer or a server message into a screen, pushes it and tells when its
 * content is there. The choice runs from the most specific case to the most general: a lone
 * station, a lone item with a page of its own, then the results list. Building a page and
 * presenting it are separate steps, and readiness depends on the page's class, since each kind
 * loads different things.
 */
#include "Classes/itempages/VQUResultPagePresenter.h"

#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/PeravoWebSite.h"
#include "Classes/Model/VQDMediaContainer.h"
#include "Classes/Model/VQDPeravoServerInlineMessage.h"
#include "Classes/Model/VQDPeravoServerMessage.h"
#include "Classes/ads/VQLAdViewCustom.h"
#include "Classes/app/VarnelloController.h"
#include "Classes/itempages/ItemPagesInstaller.h"
#include "Classes/itempages/StationInfoController.h"
#include "Classes/itempages/VQUTrackPageViewController.h"
#include "Classes/net/VQServerHosts.h"
#include "Classes/pages/SearchResultsViewController.h"
#include "Classes/ui/UIViewController+AdditionalProperties.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"

namespace {

// A lyrics match counts as a track here. Types that are not named go to the results list, even
// when only one item was found.
bool isShownAsItemPage(const PeravoItem& item) {
    switch (item.itemType()) {
    case PeravoDataTypeTrack:
    case PeravoDataTypeLyricsMatch:
    case PeravoDataTypeArtist:
    case PeravoDataTypeAlbum: return true;
    default: return false;
    }
}

// The page of the one track, artist or album found: a track keeps the search's media container
// and record, and marks itself as a fresh recognition so that it flies into the history.
platform::ViewControllerPtr itemPageForResult(const VQSearchResultAnswer& answer, const std::shared_ptr<PeravoItem>& item) {
    const auto& container = answer.mediaContainer;
    // The comparison is by object, not by ID: the container is reused only if it holds the very
    // track in the list. Otherwise the page is built from the item alone, without the query and
    // the "isOMR" mark.
    if (!std::dynamic_pointer_cast<PeravoTrack>(item) || !container || container->track() != item)
        return ItemPagesInstaller::itemPageForItem(item);
    container->setSecureAPIHost(VQServerHosts::apiHost());
    // The track came with the answer, so no lookup is asked for, unlike initWithTrackID, which
    // starts from a bare ID and passes true.
    container->runWithLookup(false);
    auto page = VQUTrackPageViewController::initWithMediaContainer(container);
    page->setQuery(answer.query);
    // VQUTrackPageViewController reads this key as a bool after its update and then plays the
    // history animation; a value of another type would be ignored there.
    page->setPageData(true, "isOMR");
    // A song heard on a station: the station's own banner, when its page brings one.
    if (std::static_pointer_cast<PeravoTrack>(item)->station()) page->setUseCustomBannerAd(true);
    return page;
}

} // namespace

platform::ViewControllerPtr VQUResultPagePresenter::resultPageForAnswer(const VQSearchResultAnswer& answer) {
    const auto& list = answer.itemList;
    if (!list) return nullptr;
    if (list->count() == 1) {
        const auto item = list->objectAtIndex(0);
        // Stations are tested first because web sites are not among the types of
        // isShownAsItemPage. A site that is no station falls through to the results list.
        if (auto site = std::dynamic_pointer_cast<PeravoWebSite>(item); site && site->isStation())
            return StationInfoController::initWithWebSite(site);
        if (item && isShownAsItemPage(*item)) return itemPageForResult(answer, item);
    }
    // Reached with no items, with several, or with one that has no page of its own. The page
    // identity depends on the count alone, so a single item of another type is still logged as
    // results.
    auto screen = SearchResultsViewController::initWithQuery(answer.query, list);
    setLogGAEventPageIdentity(*screen, std::string(list->count() > 0 ? kResultsPageIdentity : kNoResultsPageIdentity));
    return screen;
}

platform::ViewControllerPtr
VQUResultPagePresenter::messagePageForMessage(const std::shared_ptr<VQDPeravoServerMessage>& message) {
    if (!message) return nullptr;
    platform::Dictionary parts;
    // Title and text are added only if present, so a message with a title alone has no text entry
    // to open.
    if (message->title()) parts["message_inline_title_top"] = platform::Value(*message->title());
    if (message->text()) {
        parts["message_inline_text_top"] = platform::Value(*message->text());
        parts["message_inline_text_auto_show_top"] = platform::Value("1"); // the text is the message: open
    }
    // A new inline message is built and the one passed in stays as it was; its persistence and mid
    // are carried over.
    auto shown = VQDPeravoServerMessage::initWithText(message->text(), VQDPeravoServerMessage::Inline, message->persistence(),
                                                      message->mid());
    shown->setInlineTop(VQDPeravoServerInlineMessage::initWithAttributeDict(parts, true));
    // The list has no items and serves as the carrier of the message to the results screen.
    auto list = PeravoItemList::initWithArray({});
    list->setMsg(std::move(shown));
    auto screen = SearchResultsViewController::initWithQuery(nullptr, list);
    setLogGAEventPageIdentity(*screen, std::string(kNoResultsPageIdentity));
    return screen;
}

void VQUResultPagePresenter::presentResultPage(const platform::ViewControllerPtr& page) {
    auto navigation = VarnelloController::sharedInstance()->navigationController();
    if (!page || !navigation) return;
    navigation->pushViewController(page, true);
    // Done after the push, and only for info screens; other pages are just pushed.
    if (auto info = std::dynamic_pointer_cast<InfoViewController>(page)) info->listenForLocationNotification();
}

bool VQUResultPagePresenter::isResultPageReady(const platform::ViewControllerPtr& page) const {
    if (!page || !page->isViewLoaded() || !page->view()->window()) return false;
    if (auto item = std::dynamic_pointer_cast<VQUItemPageViewController>(page)) {
        // A station's own banner shows once its page came.
        auto banner = std::dynamic_pointer_cast<VQLAdViewCustom>(item->bannerView());
        // The banner holds the page back only if it is a custom one that is still loading; with
        // another kind, or none, the cast gives null and that test drops out.
        return !item->isFetchOutstanding() && !item->isBusy() && !(banner && banner->webview()->isLoading());
    }
    if (auto station = std::dynamic_pointer_cast<StationInfoController>(page))
        return !station->isRequestingInfo() && !station->isRequestingPlaylist() && station->playlist() != nullptr &&
               station->showsArtwork();
    return true;
}
