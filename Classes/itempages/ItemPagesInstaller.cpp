/*
 * Connects the item pages to the rest of the application: install() registers page builders, card
 * and button hooks, link routes and the screens of the screen catalogue. Nearly all of it is
 * stored callbacks, which look up the navigation controller when they run and give up quietly when
 * there is none. Hooks that other code may have filled are copied, changed in a few fields and
 * installed again, so the remaining fields survive. Each catalogue screen is a check meant to be
 * called repeatedly: the first call that can opens the page, and later calls report whether it is
 * ready, through state shared between calls.
 */
#include "Classes/itempages/ItemPagesInstaller.h"

#include "Classes/Model/PeravoAlbum.h"
#include "Classes/Model/PeravoArtist.h"
#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/VQDDataObjectListGrabberOperation.h"
#include "Classes/Model/VQDMediaContainer.h"
#include "Classes/Model/VQFDataObjectList.h"
#include "Classes/app/VQDExternalLinkBrowserLinkRequest.h"
#include "Classes/app/VQDExternalLinkRequest.h"
#include "Classes/app/VQDExternalLinkRequestManager.h"
#include "Classes/app/VQDExternalLinkRoutes.h"
#include "Classes/app/VQDExternalLinkURL.h"
#include "Classes/app/VQDExternalLinkVarnelloLinkRequest.h"
#include "Classes/app/VQSession.h"
#include "Classes/app/VarnelloController.h"
#include "Classes/cardkinds/item/VQUItemCardHooks.h"
#include "Classes/cardkinds/pages/VQULyricsView.h"
#include "Classes/cards/VQUCardPageHooks.h"
#include "Classes/cards/VQUCardTableView.h"
#include "Classes/cards/VQUCardTableViewInternalTableView.h"
#include "Classes/cards/VQUItemButtonHooks.h"
#include "Classes/cards/VQUPageManager.h"
#include "Classes/cards/VQUPeravoItemBookmarkButton.h"
#include "Classes/itempages/FullScreenLyricsController.h"
#include "Classes/itempages/MiniBrowserController.h"
#include "Classes/itempages/VQFullVideoViewController.h"
#include "Classes/itempages/VQUAlbumPageViewController.h"
#include "Classes/itempages/VQUArtistAlbumReviewPageViewController.h"
#include "Classes/itempages/VQUArtistPageViewController.h"
#include "Classes/itempages/VQUInfoScreensHookup.h"
#include "Classes/itempages/VQUTrackPageViewController.h"
#include "Classes/net/VQServerHosts.h"
#include "Classes/net/VQUTransitionImageView.h"
#include "Classes/pages/VQUImageGalleryFullScreenImageViewController.h"
#include "Classes/pages/VQUImageGalleryPageCell.h"
#include "Classes/pages/VQUImageGalleryViewController.h"
#include "Classes/player/TrackVideoPlaybackCalloutView.h"
#include "Classes/player/VQULyricsViewController.h"
#include "Classes/playerscreens/buttons/VQDPlayerPlayPauseButton.h"
#include "Classes/settings/PreferencesSettingsHooks.h"
#include "Classes/ui/UIViewController+AdditionalProperties.h"
#include "Classes/ui/VQUActivityIndicatorView.h"
#include "Classes/ui/VQUGlobalTaskViewController.h"
#include "Classes/ui/VQUGlobalUITaskBookmarksAlert.h"
#include "Classes/ui/VQUIAssistant.h"
#include "Classes/ui/VQUItemActionToolbarView.h"
#include "Classes/ui/VQULandscapeNC.h"
#include "Classes/ui/VQUScreenCatalogue.h"

#include "platform/foundation/OperationQueue.h"
#include "platform/ui/NavigationController.h"

namespace {

// Builds the browser without showing it; whoever asked for it decides where it goes. The item
// cards and the settings both use it.
std::shared_ptr<platform::ViewController> makeTitledBrowser(const std::string& url, const std::string& title) {
    auto browser = MiniBrowserController::initWithURLStr(url);
    browser->setShowAd(true);
    browser->setUseLightScrollBar(true);
    browser->setTitle(title);
    return browser;
}

// Passes a header's play/pause reports on to its toolbar.
class ToolbarPlayRelay : public VQDPlayerPlayPauseButtonDelegate {
public:
    // Held weakly because the toolbar's side receives the relay along with the button; a strong
    // pointer back could keep the toolbar alive through its own button.
    explicit ToolbarPlayRelay(std::weak_ptr<VQUItemActionToolbarView> toolbar) : toolbar_(std::move(toolbar)) {}
    // The state number is not passed on; the toolbar gets the button's view. A report that comes
    // after the toolbar has gone is dropped.
    void didChangeAudioPlayerState(VQDPlayerPlayPauseButtonInterface& button, std::int64_t) override {
        auto toolbar = toolbar_.lock();
        auto view = button.view();
        if (toolbar && view) toolbar->didChangeAudioPlayerState(*view);
    }
    void playerSwitched() override {
        if (auto toolbar = toolbar_.lock()) toolbar->playerSwitched();
    }

private:
    std::weak_ptr<VQUItemActionToolbarView> toolbar_;
};

// The toolbar must already be owned by a shared_ptr, since shared_from_this throws otherwise; this
// cannot be called from the toolbar's constructor.
VQUItemActionToolbarView::PreviewPlayButton makeToolbarPlayButton(VQUItemActionToolbarView& toolbar) {
    auto button = VQDPlayerPlayPauseButton::initWithStyle(VQDPlayerPlayPauseButtonStyleHeaderToolbar);
    auto relay =
        std::make_shared<ToolbarPlayRelay>(std::static_pointer_cast<VQUItemActionToolbarView>(toolbar.shared_from_this()));
    // The same relay is also handed back as the last member of the result, so the caller can keep
    // it for as long as it keeps the button.
    button->setDelegate(relay);
    button->setAutoPlay(true);
    button->setShowsPlaybackProgressRing(true);
    button->setShowsBufferingActivityIndicator(false);
    // The tap action travels next to the button in the result; holding the button weakly, it does
    // not prolong the button's life and does nothing once the button is gone.
    std::weak_ptr<VQDPlayerPlayPauseButton> weak = button;
    return {button,
            [weak] {
                if (auto tapped = weak.lock()) tapped->simulatePlayButtonTap();
            },
            relay};
}

// Tells a store button when its link request starts and ends.
class StoreRequestRelay : public VQDExternalLinkRequestDelegate {
public:
    // Both functions are called without a test, so both must be set: calling an empty
    // std::function throws.
    StoreRequestRelay(std::function<void()> willBegin, std::function<void()> didFinish)
        : willBegin_(std::move(willBegin)), didFinish_(std::move(didFinish)) {}
    void linkRequestWillBegin(VQDExternalLinkRequest&) override { willBegin_(); }
    void linkRequestDidFinish(VQDExternalLinkRequest&) override { didFinish_(); }

private:
    std::function<void()> willBegin_, didFinish_;
};

// The button hooks start from a new struct, while the toolbar's start from the current ones, so
// toolbar hooks that are not named here stay in force.
void installItemButtonHooks() {
    VQUItemButtonHooks buttons;
    // Returns the function that cancels the request. When no request can be made for the link it
    // returns an empty function, and neither willBegin nor didFinish is called.
    buttons.submitStoreLink = [](const std::shared_ptr<PeravoExternalLink>& link, std::function<void()> willBegin,
                                 std::function<void()> didFinish) -> std::function<void()> {
        auto request = VQDExternalLinkRequestManager::requestForExternalLink(link);
        if (!request) return nullptr;
        auto relay = std::make_shared<StoreRequestRelay>(std::move(willBegin), std::move(didFinish));
        // Set before the request is submitted, so that a start reported during submitRequest still
        // reaches the button.
        request->setDelegate(relay);
        request->setDoLogging(false);
        VQDExternalLinkRequestManager::sharedInstance()->submitRequest(request);
        // The button holds the relay for as long as it may cancel.
        return [request, relay] { VQDExternalLinkRequestManager::sharedInstance()->cancelRequest(request); };
    };
    // Worked out anew at each call, since the page on top changes; no navigation controller or an
    // empty stack gives nullopt.
    buttons.topPageIdentity = []() -> std::optional<std::string> {
        auto navigation = VarnelloController::sharedInstance()->navigationController();
        auto top = navigation ? navigation->topViewController() : nullptr;
        return top ? logGAEventPageIdentity(*top) : std::nullopt;
    };
    VQUItemButtonHooks::install(std::move(buttons));
    auto toolbar = VQUItemActionToolbarView::currentHooks();
    toolbar.makeBookmarkButton = [] { return VQUPeravoItemBookmarkButton::button(); };
    toolbar.makePreviewPlayButton = makeToolbarPlayButton;
    VQUItemActionToolbarView::setHooks(std::move(toolbar));
}

} // namespace

// Returns the browser after pushing it, so the caller can still set its title and scroll bars.
// Null means that nothing was pushed.
std::shared_ptr<MiniBrowserController> ItemPagesInstaller::pushBrowser(const std::string& url, bool animated) {
    auto navigation = VarnelloController::sharedInstance()->navigationController();
    if (!navigation) return nullptr;
    auto browser = MiniBrowserController::initWithURLStr(url);
    navigation->pushViewController(browser, animated);
    return browser;
}

// Chosen by the item's run-time class, not by a type number. A null item fails all three casts and
// ends in the null at the bottom, as does an item of another kind.
std::shared_ptr<platform::ViewController> ItemPagesInstaller::itemPageForItem(const std::shared_ptr<PeravoItem>& item) {
    if (auto track = std::dynamic_pointer_cast<PeravoTrack>(item)) {
        auto container = VQDMediaContainer::initWithItem(track);
        // The container gets its host before it runs, and runs before the track page takes it.
        container->setSecureAPIHost(VQServerHosts::apiHost());
        container->runWithLookup(false);
        return VQUTrackPageViewController::initWithMediaContainer(container);
    }
    if (auto artist = std::dynamic_pointer_cast<PeravoArtist>(item)) return std::make_shared<VQUArtistPageViewController>(artist);
    if (auto album = std::dynamic_pointer_cast<PeravoAlbum>(item)) return std::make_shared<VQUAlbumPageViewController>(album);
    return nullptr;
}

// Starts the fetch and returns at once; the gallery can be pushed meanwhile and gets its pictures
// when the operation completes. Without an item, or when no operation can be made, the gallery is
// left as it is.
void ItemPagesInstaller::openGalleryWithFirstPictures(const std::shared_ptr<VQUImageGalleryViewController>& gallery,
                                                      const std::shared_ptr<PeravoItem>& item) {
    // The first pictures and the total, as an item page hands them over; the gallery asks the rest.
    auto operation = item ? VQDDataObjectListGrabberOperation::initWithMethodName("getImages", *item, 0, 5) : nullptr;
    if (!operation) return;
    // The completion block needs the operation it belongs to, so the two hold each other through
    // this slot. The exchange at the start of the block empties the slot and ends that cycle;
    // finished then keeps the operation alive until the block returns.
    auto held = std::make_shared<std::shared_ptr<VQDDataObjectListGrabberOperation>>(operation);
    // A gallery closed before the answer is not kept alive for it; the block then leaves without
    // reading the list.
    std::weak_ptr<VQUImageGalleryViewController> weak = gallery;
    operation->setCompletionBlock([held, weak] {
        auto finished = std::exchange(*held, nullptr);
        auto shown = weak.lock();
        if (!finished || !shown || !finished->dataObjectList()) return;
        const auto& list = *finished->dataObjectList();
        // The total goes along with the addresses because it can be larger than their number: with
        // 5 addresses and a total of 12, the gallery knows that 7 are still to come.
        shown->setInitialImageURLs(VQUImageGalleryViewController::imageURLsOfList(list), list.totalCount());
    });
    // Created at the first call and shared by the later ones.
    static const auto queue = platform::OperationQueue::create("com.varnello.image_gallery_screen");
    queue->addOperation(operation);
}

void ItemPagesInstaller::install() {
    VQUInfoScreensHookup::install();
    installItemButtonHooks();
    // Builders are registered under class names, whereas the link routes and catalogue screens
    // below ask the page map by page name, such as "track_page".
    VQUPageManager::registerPageBuilder(VQUTrackPageViewController::kClassName, &VQUTrackPageViewController::build);
    VQUPageManager::registerPageBuilder(VQUArtistPageViewController::kClassName, &VQUArtistPageViewController::build);
    VQUPageManager::registerPageBuilder(VQUAlbumPageViewController::kClassName, &VQUAlbumPageViewController::build);
    VQUPageManager::registerPageBuilder(VQUArtistAlbumReviewPageViewController::kClassName,
                                        &VQUArtistAlbumReviewPageViewController::build);
    // Cards open a catalogue item's page through the card pages' hooks; what the shell installed
    // there is kept.
    auto pages = VQUCardPageHooks::current();
    pages.viewControllerForPeravoItem = &itemPageForItem;
    VQUCardPageHooks::install(std::move(pages));
    // The lyrics page turns to the item pages' landscape lyrics.
    VQULyricsViewController::setLandscapeLyricsMaker([](std::shared_ptr<VQDMediaContainer> container) {
        auto lyrics = FullScreenLyricsController::init();
        lyrics->setContainer(std::move(container));
        return std::static_pointer_cast<platform::ViewController>(lyrics);
    });
    // The track page hangs the player screens' video callout from its watch-video button.
    VQUTrackPageViewController::setWatchVideoCalloutMaker(
        [](const std::shared_ptr<PeravoTrack>& track, const std::shared_ptr<PeravoVideo>& video, platform::Point tip) {
            auto callout = TrackVideoPlaybackCalloutView::initWithTrackAndVideo(track, video);
            // The callout may be null; the cast then passes the null on, and the track page gets
            // no callout.
            if (callout) callout->setUpArrowPointsTo(tip);
            return std::static_pointer_cast<platform::View>(callout);
        });
    // What the item cards ask of the pages they sit on, or open.
    auto cards = VQUItemCardHooks::current();
    // Cards know their page only as a plain view controller. The cast finds out whether it is the
    // review page, and on other pages the call does nothing.
    cards.setReviewPageItem = [](const std::shared_ptr<platform::ViewController>& page, const std::shared_ptr<PeravoItem>& item) {
        if (auto review = std::dynamic_pointer_cast<VQUArtistAlbumReviewPageViewController>(page)) review->setAlbumArtist(item);
    };
    cards.hasFullCardData = [](const std::shared_ptr<platform::ViewController>& page) {
        auto track = std::dynamic_pointer_cast<VQUTrackPageViewController>(page);
        // Pages of other kinds, and no page at all, count as not having the full data.
        return track && track->hasFullCardData();
    };
    cards.isBeingDismissed = [](const std::shared_ptr<platform::ViewController>& page) {
        return page && page->isBeingDismissed();
    };
    cards.setTrackPageQuery = [](const std::shared_ptr<platform::ViewController>& page,
                                 const std::shared_ptr<PeravoQuery>& query) {
        auto track = std::dynamic_pointer_cast<VQUTrackPageViewController>(page);
        if (track) track->setQuery(query);
        // Tells the card whether its page was a track page and so took the query.
        return track != nullptr;
    };
    cards.makeBrowser = makeTitledBrowser;
    // A card's web link (the lyrics card's search for a song without lyrics) in the in-app browser.
    cards.openBrowserLink = [](const VQUBrowserLinkRequest& wanted) {
        // A request without a link, or a link without an address, ends at the test below with
        // nothing opened.
        const auto address = wanted.link ? wanted.link->actionURLString() : std::nullopt;
        if (!address ||
            VQDExternalLinkBrowserLinkRequest::handlingPriorityForURLStr(*address) == VQDExternalLinkRequest::DoesNotHandle)
            return;
        // Made directly as a browser request instead of asking the manager to pick a kind for the
        // link, so it also carries the title, page name and scroll bar choice set below.
        auto request = std::make_shared<VQDExternalLinkBrowserLinkRequest>(*address);
        request->setLink(wanted.link);
        request->setTitle(wanted.title);
        request->setPageName(wanted.pageName);
        request->setUseLightScrollbars(wanted.lightScrollBars);
        request->setDoLogging(wanted.logging);
        // A session without a link manager drops the request.
        if (auto manager = VQSession::sharedInstance()->linkRequestManager()) manager->submitRequest(request);
    };
    cards.submitBookmarksAlert = [](bool adding) {
        // Without a global task controller there is nowhere to show the alert, and the change of
        // bookmarks passes without one.
        if (auto controller = VQUIAssistant::sharedInstance()->globalTaskViewController())
            controller->submitGlobalUITask(VQUGlobalUITaskBookmarksAlert::initForAdding(adding));
    };
    VQUItemCardHooks::install(std::move(cards));
    // The settings' help, legal and contact links open in the same in-app browser.
    PreferencesSettingsHooks::current().makeBrowser = makeTitledBrowser;
    // A link naming a track, an artist or an album opens its page from the page map.
    for (const char* name : {"track_page", "artist_page", "album_page"})
        VQDExternalLinkRoutes::setRoute(
            name, [name = std::string(name)](VQDExternalLinkRequest& request) -> std::optional<std::string> {
                auto navigation = VarnelloController::sharedInstance()->navigationController();
                const auto& url = request.url();
                // nullopt reports that the route opened nothing; a returned text describes what it
                // did.
                if (!navigation || !url) return std::nullopt;
                // "page" names the route itself and is left out. Other keys are turned from their
                // short form into the item parameter's name, and a key without a short form passes
                // unchanged. If two keys end up with the same name, the later one wins.
                platform::Dictionary parameters;
                for (const auto& [key, value] : url->query)
                    if (key != "page")
                        parameters[VQDExternalLinkVarnelloLinkRequest::itemParameterForShortKey(key).value_or(key)] =
                            platform::Value(value);
                auto page = VQUPageManager::sharedPageManager()->pageViewControllerFromPageMapWithPageName(name, parameters);
                if (!page) return std::nullopt;
                navigation->pushViewController(page, true);
                // Takes the name up to its underscore: in "track_page" that is at index 5, which
                // gives "opened the track page".
                return "opened the " + name.substr(0, name.find('_')) + " page";
            });
    VQDExternalLinkRoutes::setRoute("browser", [](VQDExternalLinkRequest& request) -> std::optional<std::string> {
        // A web link is the page itself; the application's own link ("page=browser") names it in
        // its "url", which must be a web page too: a file or another own link is never browsed.
        std::optional<std::string> address = request.urlStr();
        // An application link without a "url" parameter leaves the address empty, which the next
        // test turns away.
        if (!request.url() || !request.url()->isWeb()) address = request.url() ? request.url()->parameter("url") : std::nullopt;
        // Both ways of finding the address pass through this check. One that does not parse, is no
        // web page or names no host is turned down before a browser is made.
        const auto page = address ? VQDExternalLinkURL::parse(*address) : std::nullopt;
        if (!page || !page->isWeb() || page->host.empty()) return std::nullopt;
        auto browser = pushBrowser(*address, true);
        if (!browser) return std::nullopt;
        // A card's link names the page's title and its scroll bars.
        if (auto* web = dynamic_cast<VQDExternalLinkBrowserLinkRequest*>(&request)) {
            // Both settings are applied only when the link gives them; an empty title or an unset
            // flag leaves the browser's own.
            if (!web->title().empty()) browser->setTitle(web->title());
            if (web->useLightScrollbars()) browser->setUseLightScrollBar(true);
        }
        return "opened in the in-app browser";
    });
    // A track page (or with "artist_id" an artist page) of the page map at a moment of its
    // scrolling: "rest", "scrolled" (the cards under an opaque bar) or "takeover" (the header
    // picture, and the gallery when the item has one, over the whole page).
    VQUScreenCatalogue::sharedInstance().describeParameters(
        "item-page", "track_id=ID or artist_id=ID, optionally moment=rest|scrolled|takeover");
    VQUScreenCatalogue::sharedInstance().registerScreen(
        "item-page", [](const VQUScreenCatalogue::Parameters& parameters) -> std::optional<VQUScreenCatalogue::ReadyCheck> {
            // "track_id" wins when both ids are given. The choice goes by presence, not by
            // content: an empty "track_id" next to "artist_id=7" is refused below, not replaced by
            // the artist.
            auto id = parameters.find("track_id");
            std::string pageName = "track_page";
            if (id == parameters.end()) {
                id = parameters.find("artist_id");
                pageName = "artist_page";
            }
            if (id == parameters.end() || id->second.empty()) return std::nullopt;
            const std::string moment = parameters.count("moment") ? parameters.at("moment") : std::string("rest");
            if (moment != "rest" && moment != "scrolled" && moment != "takeover") return std::nullopt;
            // The check has to remember its page between calls. The slot is shared, so copies of
            // the check see the same page and do not push a second one.
            auto page = std::make_shared<std::shared_ptr<VQUItemPageViewController>>();
            // The name of the parameter that was found is also the name under which the page map
            // receives the id.
            const std::string key = id->first;
            const std::string itemId = id->second;
            return [page, pageName, key, itemId, moment] {
                if (!*page) {
                    auto navigation = VarnelloController::sharedInstance()->navigationController();
                    // Leaves the slot empty, so the next call tries again; a page presented over
                    // the navigation controller holds the opening back until it is gone.
                    if (!navigation || navigation->presentedViewController()) return false;
                    *page = std::dynamic_pointer_cast<VQUItemPageViewController>(
                        VQUPageManager::sharedPageManager()->pageViewControllerFromPageMapWithPageName(
                            pageName, platform::Dictionary{{key, platform::Value(itemId)}}));
                    if (!*page) return false;
                    navigation->pushViewController(*page, false);
                }
                auto& shown = **page;
                // None of the moments is set up before this passes, which also ensures that the
                // table used below exists.
                if (!shown.isViewLoaded() || shown.isBusy() || shown.pageUpdateState() < 2 || !shown.cardTableView())
                    return false;
                auto table = shown.cardTableView()->tableView();
                // Through the band under the bar, as a drag goes, which brings the page title.
                if (moment == "scrolled" && table->contentOffset().y < 0) {
                    table->setContentOffset({0, -30});
                    table->setContentOffset({0, 120});
                }
                // Started from state 0 alone, so repeated checks during the transition do not
                // start it again.
                if (moment == "takeover" && shown.transitionState() == 0) shown.showImageGallery();
                // The other two moments are ready within this same call; the takeover has to wait
                // for its transition.
                if (moment != "takeover") return true;
                if (shown.transitionState() != 2) return false;
                // The gallery's first page in place, when there is a gallery.
                const auto& gallery = shown.imageGalleryViewController();
                // An item without a gallery is ready with the header picture alone.
                if (!shown.hasGallery() || !gallery) return true;
                auto cell = std::dynamic_pointer_cast<VQUImageGalleryPageCell>(
                    gallery->galleryScrollView()->cellForItemAtIndexPath({0, 0}));
                // The cell is null until the gallery has laid out its first page. After that the
                // pictures in place are counted: 4 of 5 is not ready, 5 of 5 is.
                return cell && cell->numberOfImagesSet() >= cell->numberOfImages();
            };
        });
    VQUScreenCatalogue::sharedInstance().describeParameters("browser", "url=URL");
    VQUScreenCatalogue::sharedInstance().registerScreen(
        "browser", [](const VQUScreenCatalogue::Parameters& parameters) -> std::optional<VQUScreenCatalogue::ReadyCheck> {
            const auto url = parameters.find("url");
            // An address that is absent or empty is refused here, before any check exists.
            if (url == parameters.end() || url->second.empty()) return std::nullopt;
            auto browser = std::make_shared<std::shared_ptr<MiniBrowserController>>();
            const std::string address = url->second;
            // Ready once the page shows, or its failure does.
            return [browser, address] {
                if (!*browser) {
                    auto navigation = VarnelloController::sharedInstance()->navigationController();
                    if (!navigation || navigation->presentedViewController()) return false;
                    *browser = pushBrowser(address, false);
                    if (!*browser) return false;
                }
                auto& page = **browser;
                // The page must be in a window and have its web view before the line below reads
                // that view.
                if (!page.isViewLoaded() || !page.view()->window() || !page.webView()) return false;
                return !page.webView()->isHidden() || page.failureView() != nullptr;
            };
        });
    // With "presentation=silent" the video plays with no page to see, over the page on top.
    VQUScreenCatalogue::sharedInstance().describeParameters("video",
                                                            "video_id=ID, optionally provider=NAME, presentation=page|silent");
    VQUScreenCatalogue::sharedInstance().registerScreen(
        "video", [](const VQUScreenCatalogue::Parameters& parameters) -> std::optional<VQUScreenCatalogue::ReadyCheck> {
            const auto id = parameters.find("video_id");
            if (id == parameters.end() || id->second.empty()) return std::nullopt;
            // A parameter left out falls back to its default, whereas a presentation other than
            // the two known ones refuses the whole request.
            const auto provider = parameters.count("provider") ? parameters.at("provider") : std::string("videoSite");
            const auto presentation = parameters.count("presentation") ? parameters.at("presentation") : std::string("page");
            if (presentation != "page" && presentation != "silent") return std::nullopt;
            auto page = std::make_shared<std::shared_ptr<VQFullVideoViewController>>();
            const std::string videoId = id->second;
            const bool silent = presentation == "silent";
            return [page, videoId, provider, silent] {
                if (!*page) {
                    auto navigation = VarnelloController::sharedInstance()->navigationController();
                    // Also waits for a page on top, since a silent video plays over one.
                    if (!navigation || navigation->presentedViewController() || !navigation->topViewController()) return false;
                    *page = VQFullVideoViewController::initWithVideoIdAndProvider(videoId, provider);
                    if (silent) {
                        if (!(*page)->presentSilently()) {
                            // A controller that could not be presented is thrown away, so the next
                            // check makes a new one. If it stayed in the slot, the checks would go
                            // on testing a video that was never started.
                            page->reset();
                            return false;
                        }
                    } else {
                        navigation->pushViewController(*page, false);
                    }
                }
                auto& shown = **page;
                // Ready when the player itself says so; a page in its window with a player still
                // loading is not enough.
                return shown.isViewLoaded() && shown.view()->window() && shown.playerView() && shown.playerView()->isReady();
            };
        });
    // A track's picture gallery on its first page, every picture of the page in place; with
    // "image=N" the N-th picture of the page (from 0) tapped, open full screen over the blur.
    VQUScreenCatalogue::sharedInstance().describeParameters("image-gallery", "track_id=ID, optionally image=0..4");
    VQUScreenCatalogue::sharedInstance().registerScreen(
        "image-gallery", [](const VQUScreenCatalogue::Parameters& parameters) -> std::optional<VQUScreenCatalogue::ReadyCheck> {
            const auto id = parameters.find("track_id");
            if (id == parameters.end() || id->second.empty()) return std::nullopt;
            std::optional<std::size_t> tapped;
            if (const auto image = parameters.find("image"); image != parameters.end()) {
                // Accepts exactly one digit from 0 to 4: "3" becomes 3, while "7", "03" and an
                // empty value are refused. Leaving "image" out is allowed and means that no
                // picture is tapped.
                if (image->second.size() != 1 || image->second[0] < '0' || image->second[0] > '4') return std::nullopt;
                tapped = std::size_t(image->second[0] - '0');
            }
            auto gallery = std::make_shared<std::shared_ptr<VQUImageGalleryViewController>>();
            // Outlives the single check, like the gallery slot, because the tap and its result
            // fall into different calls.
            auto tapSent = std::make_shared<bool>(false);
            const std::string trackId = id->second;
            return [gallery, trackId, tapped, tapSent] {
                if (!*gallery) {
                    auto navigation = VarnelloController::sharedInstance()->navigationController();
                    if (!navigation || navigation->presentedViewController()) return false;
                    // The track carries nothing but its id, which is enough to ask for its
                    // pictures.
                    auto track = PeravoTrack::initWithTrackId(trackId, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                                              std::nullopt, std::nullopt);
                    *gallery = std::make_shared<VQUImageGalleryViewController>(track, false);
                    openGalleryWithFirstPictures(*gallery, track);
                    (*gallery)->view()->setBackgroundColor(platform::Color::colorWithWhite(0.08, 1));
                    navigation->pushViewController(*gallery, false);
                }
                auto& shown = **gallery;
                // Asked before the tests of the first page, which no longer matter once a picture
                // is open. The viewer is ready when it has let go of its initial image view.
                if (auto viewer = shown.fullScreenImageViewController()) return !viewer->initialImageView();
                if (!shown.isViewLoaded() || !shown.view()->window() || shown.imagesInPage().empty()) return false;
                auto cell =
                    std::dynamic_pointer_cast<VQUImageGalleryPageCell>(shown.galleryScrollView()->cellForItemAtIndexPath({0, 0}));
                // Waits for the whole page even when a single picture is to be tapped, so the
                // tapped one has had its chance to arrive.
                if (!cell || cell->numberOfImagesSet() < cell->numberOfImages()) return false;
                if (!tapped) return true;
                if (*tapSent) return false; // the full-size picture is on its way
                const auto& picture = cell->imageViews()[*tapped];
                if (!picture->image()) return true; // nothing to open
                auto& tap = shown.tapGesture();
                // The tap lands in the middle of the picture: a frame from x 100 with a width of
                // 80 is tapped at x 140.
                tap.setLocation({picture->frame().midX(), picture->frame().midY()});
                // Ended makes the recognizer report the tap; Possible then puts it back so that it
                // can take the next one. The flag set below keeps later checks from tapping again
                // while the viewer is being prepared.
                tap.setState(platform::GestureState::Ended);
                tap.setState(platform::GestureState::Possible);
                *tapSent = true;
                return false;
            };
        });
    VQUScreenCatalogue::sharedInstance().describeParameters("lyrics-landscape", "track_id=ID");
    VQUScreenCatalogue::sharedInstance().registerScreen(
        "lyrics-landscape",
        [](const VQUScreenCatalogue::Parameters& parameters) -> std::optional<VQUScreenCatalogue::ReadyCheck> {
            const auto id = parameters.find("track_id");
            if (id == parameters.end() || id->second.empty()) return std::nullopt;
            auto page = std::make_shared<std::shared_ptr<FullScreenLyricsController>>();
            auto container = std::make_shared<std::shared_ptr<VQDMediaContainer>>();
            // Set by the lookup's completion block, which captures this flag and not the
            // container, so the container does not end up holding itself.
            auto looked = std::make_shared<bool>(false);
            auto sawIdle = std::make_shared<bool>(false);
            const std::string trackId = id->second;
            return [page, container, looked, sawIdle, trackId] {
                // The track's title, artist and lyrics come from the server's track lookup; the
                // page opens on the looked-up track, as from the player, since its lyrics view
                // reads the lyrics when it is handed the container.
                if (!*container) {
                    auto track = PeravoTrack::initWithTrackId(trackId, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                                              std::nullopt, std::nullopt);
                    *container = VQDMediaContainer::initWithItem(track);
                    (*container)->setSecureAPIHost(VQServerHosts::apiHost());
                    (*container)->runWithLookupCompletionBlock(true, [looked] { *looked = true; });
                }
                // When no answer comes, the page opens after two idle checks in a row. A check
                // during the update sets sawIdle to false; the first one after it sets sawIdle to
                // true and still returns false; the next finds both idle and goes on with what the
                // container has. An answer in between sets looked and skips the wait.
                if (!*looked) {
                    // A lookup without an answer never completes: once it stopped updating, one
                    // more turn of the main queue lets an answer's merge (queued already) run.
                    if ((*container)->isUpdating() || !*sawIdle) {
                        *sawIdle = !(*container)->isUpdating();
                        return false;
                    }
                }
                if (!*page) {
                    auto navigation = VarnelloController::sharedInstance()->navigationController();
                    if (!navigation || navigation->presentedViewController()) return false;
                    *page = FullScreenLyricsController::init();
                    (*page)->setContainer(*container);
                    // Presented inside a landscape navigation controller of its own, not pushed
                    // like the other screens.
                    navigation->presentViewController(VQULandscapeNC::initWithRootViewController(*page), false);
                }
                auto& shown = **page;
                if (!shown.isViewLoaded() || !shown.view()->window() || !shown.container()) return false;
                // Repeated at each check, so that a title or lyrics merged after the page opened
                // still reach the screen. The container is handed over again because that is when
                // the lyrics are read.
                shown.updateTrackInfoText();
                shown.lyricsScroller()->setContainer(shown.container());
                // Texts alone do not make the screen ready; it also waits for the artwork to
                // settle.
                return shown.lyricsScroller()->isArtworkSettled();
            };
        });
}
