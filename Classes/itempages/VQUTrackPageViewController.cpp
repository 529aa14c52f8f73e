/*
 * Runs the page of a single track around a shared media container, which holds the track that the
 * cards, the lyrics screen and the commands work on. Loading starts the fetch of the server page;
 * before each card update the container, track and query are put among the page's shared objects,
 * and after it the IDs for the assistant are refreshed. The animation, tutorials and automatic
 * playlist adding wait for pageUpdateState 2. Callbacks that can outlive a step hold the page
 * weakly, except the video lookup, which keeps it until its answer is handled.
 */
#include "Classes/itempages/VQUTrackPageViewController.h"

#include "Classes/Model/PeravoArtist.h"
#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/PeravoQuery.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/PeravoVideo.h"
#include "Classes/Model/PeravoWebSite.h"
#include "Classes/Model/VQDMediaContainer.h"
#include "Classes/Model/VQFQuilloCommand.h"
#include "Classes/Model/VQFQuilloCommandArg.h"
#include "Classes/analytics/LOG_GAEvent_UiEvent2.h"
#include "Classes/app/VQUWindowAlertPresenterAdapter.h"
#include "Classes/cardkinds/feed/VQUItemHeaderInfoCardRow.h"
#include "Classes/cardkinds/item/VQUItemCardHooks.h"
#include "Classes/cardkinds/item/VQULyricsCardController.h"
#include "Classes/cardkinds/item/VQUTrackHeaderCardController.h"
#include "Classes/cardkinds/item/VQUVersefallCardRowInterface.h"
#include "Classes/cardkinds/sidescrolling/VQDVideoListGrabberOperation.h"
#include "Classes/cards/PeravoBrowserContent.h"
#include "Classes/cards/VQFPageAttributes.h"
#include "Classes/cards/VQFPageOptions.h"
#include "Classes/cards/VQUCardPageController.h"
#include "Classes/cards/VQUCardPageHooks.h"
#include "Classes/cards/VQUPageRequest.h"
#include "Classes/cards/VQUUiEventRecorder.h"
#include "Classes/itempages/FullScreenLyricsController.h"
#include "Classes/net/VQServerHosts.h"
#include "Classes/net/VQUTransitionImageView.h"
#include "Classes/playerscreens/mini/VQDPlayerUI.h"
#include "Classes/playerscreens/mini/VQDPlayerUIFloatyPlayer.h"
#include "Classes/streaming/VQUAddToPlaylistButton.h"
#include "Classes/streaming/VQUSpotifyStreamingService.h"
#include "Classes/streaming/VQUStreamingServiceManager.h"
#include "Classes/ui/NSString+VQImageURL.h"
#include "Classes/ui/UIViewController+AdditionalProperties.h"
#include "Classes/ui/VQUIAssistant.h"
#include "Classes/ui/VQUItemActionToolbarView.h"
#include "Classes/ui/VQULandscapeNC.h"
#include "Classes/ui/VQULocalizedString.h"
#include "Classes/ui/VQUNavigationTabBar.h"
#include "Classes/ui/VQUOverlayTutorialMessageViewWithArrow.h"
#include "Classes/ui/VQUTextUnits.h"
#include "Classes/ui/VQUWindowAlertPresenter.h"
#include "Classes/ui/VQUWindowOverlayController.h"
#include "PlayerSDK/PendingYouTubeDefaultPlayerOffer.h"
#include "PlayerSDK/VQDGenericPlaylist.h"
#include "PlayerSDK/VQDPlayerCoordinator.h"
#include "PlayerSDK/VQDPlaylistItem.h"
#include "library/VQFoundation/NSString+VQF.h"
#include "library/VQFoundation/VQFDeviceOrientationTracker.h"
#include "platform/foundation/ResetRegistry.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/system/Bundle.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/KeyframeAnimation.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

namespace {
// The first three keys name shared objects of the page. The other three name stored user defaults,
// so changing one of those makes an installation forget what it has already shown.
constexpr const char* kTrackPageMediaContainerKey = "VQPageLevelSharedObjectKeyMediaContainer";
constexpr const char* kTrackPageQueryKey = "VQPageLevelSharedObjectKeyPeravoQuery";
constexpr const char* kTrackPageBannerAdKey = "banner_ad";
constexpr const char* kCalloutShowCountKey = "calloutShowCountUserDefaultKey";
constexpr const char* kCalloutTappedOnceKey = "calloutTappedOnceUserDefaultKey";
constexpr const char* kDefaultPlayerOfferShownOnceKey = "userDefaultsChangeDefaultPlayerToYTNotificationShownOnceKey";
// Compared with >= against the stored count, so the callout is allowed at 0, 1 and 2 and stops at
// 3.
constexpr std::int64_t kCalloutShowLimit = 3;
constexpr int kSnapchatShareFailed = 1;
constexpr int kSnapchatShareFinished = 2;

// The value is compared in lower case, so "Snapchat" and "SNAPCHAT" match too. A command without
// the argument, or with one that has no string, is not a Snapchat share.
bool isSnapchatShare(const VQFQuilloCommand& command) {
    auto arg = command.argWithName("platform");
    auto value = arg ? arg->stringValue() : std::nullopt;
    if (!value) return false;
    std::string lower = *value;
    // Taking the character as unsigned char is needed because std::tolower is undefined for
    // negative values, which a plain char may hold for bytes beyond ASCII.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return lower == "snapchat";
}

// Created on first use and never destroyed, so it can be reached during static initialisation and
// at exit, whatever order other static objects come and go in.
VQUTrackPageViewController::WatchVideoCalloutMaker& calloutMaker() {
    static auto* maker = new VQUTrackPageViewController::WatchVideoCalloutMaker;
    return *maker;
}

// The constant exists for its initialiser, which registers the reset when the program starts. A
// reset puts back the empty maker, with which showWatchVideoButton adds no callout.
[[maybe_unused]] const bool kCalloutMakerReset =
    platform::ResetRegistry::add([] { VQUTrackPageViewController::setWatchVideoCalloutMaker(nullptr); });
} // namespace

void VQUTrackPageViewController::setWatchVideoCalloutMaker(WatchVideoCalloutMaker maker) { calloutMaker() = std::move(maker); }

// Starts from the ID alone: the container is given its host and begins its lookup before the page
// is made. What the lookup brings later reaches the header through the observer set in
// viewDidLoad.
std::shared_ptr<VQUTrackPageViewController> VQUTrackPageViewController::initWithTrackID(const std::string& trackID) {
    auto track =
        PeravoTrack::initWithTrackId(trackID, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    auto container = VQDMediaContainer::initWithItem(track);
    container->setSecureAPIHost(VQServerHosts::apiHost());
    container->runWithLookup(true);
    return initWithMediaContainer(std::move(container));
}

std::shared_ptr<VQUTrackPageViewController>
VQUTrackPageViewController::initWithMediaContainer(std::shared_ptr<VQDMediaContainer> container) {
    // Checked here so that callers get null and not a page without a track. The constructor is
    // public through make_shared and tests for null on its own.
    if (!container) return nullptr;
    return std::make_shared<VQUTrackPageViewController>(std::move(container));
}

// The base class is initialised before the members, so container->track() is read before the
// parameter is moved into mediaContainer_. In the body the parameter is empty and only the member
// may be used.
VQUTrackPageViewController::VQUTrackPageViewController(std::shared_ptr<VQDMediaContainer> container)
    : VQUItemPageViewController(container ? container->track() : nullptr), mediaContainer_(std::move(container)) {
    setItemPageDefaultXMLTemplatePath(platform::Bundle::mainBundle()->pathForResource("TrackPageDefaultXML", "xml"));
    const auto track = mediaContainer_ ? mediaContainer_->track() : nullptr;
    setLogPageItemID(*this, track ? track->trackId() : std::nullopt);
    setPageName(std::string("track"));
    setLogGAEventPageIdentity(*this, std::string("track"));
    setLogGAEventCardIdentity(*this, std::string("trackHeader"));
    setLogPageItemIDType(*this, std::string("track"));
}

// A template path in the request replaces the default that the constructor has just set; an empty
// one leaves that default in place.
std::shared_ptr<platform::ViewController> VQUTrackPageViewController::build(const VQUPageRequest& request) {
    if (!request.trackID) return nullptr;
    auto page = initWithTrackID(*request.trackID);
    if (page && !request.templatePath.empty()) page->setItemPageDefaultXMLTemplatePath(request.templatePath);
    return page;
}

// Builds the address of the server page, or nothing when the track has no ID. Track "12" heard on
// station "7" without a search gives the base followed by
// "?method=getTrackPage&track_id=12&station_id=7"; the optional parts are left out, not sent
// empty.
std::optional<std::string> VQUTrackPageViewController::pageFetchURL(const PeravoTrack& track,
                                                                    const std::string& secureAPIBaseURL) {
    const auto& trackID = track.trackId();
    if (!trackID || trackID->empty()) return std::nullopt;
    // Encoded because an "&" or "=" inside an ID would otherwise be read as the start of another
    // parameter.
    std::string url = secureAPIBaseURL + "?method=getTrackPage&track_id=" + stringByURLEncoding(*trackID);
    if (const auto& station = track.station(); station && station->siteId() && !station->siteId()->empty())
        url += "&station_id=" + stringByURLEncoding(*station->siteId());
    if (const auto search = track.searchId(); search && !search->empty()) url += "&search_id=" + stringByURLEncoding(*search);
    return url;
}

// Shares the query at once, so that a page already built has it, and
// cardPageControllerWillUpdatePage shares it again before each update. The same object set twice
// does nothing, and null is stored but not shared.
void VQUTrackPageViewController::setQuery(std::shared_ptr<PeravoQuery> query) {
    if (query == query_) return;
    query_ = std::move(query);
    if (query_) pageController()->setPageSharedObject(query_, kTrackPageQueryKey);
}

// Prefers the track among the page's shared objects, where the server page's version arrives, and
// falls back to the container's until there is one.
std::shared_ptr<PeravoTrack> VQUTrackPageViewController::pageTrack() const {
    if (auto shared = VQFPageObjectAs<PeravoTrack>(pageController()->pageSharedObjectForKey("track"))) return shared;
    return mediaContainer_ ? mediaContainer_->track() : nullptr;
}

std::optional<std::string> VQUTrackPageViewController::URLForItemPageImage() const {
    auto track = pageTrack();
    if (!track) return std::nullopt;
    auto image = track->albumImageUrl();
    // The artist's picture stands in when the album has none. If both are missing the conversion
    // is given an empty string.
    if (!image || image->empty()) image = track->artistImageUrl();
    return vqf_hiResImageURLFromLowRes(image.value_or(""));
}

std::shared_ptr<const platform::Image> VQUTrackPageViewController::defaultItemPageImage() const {
    return platform::Image::imageNamed("noAlbumArt.png");
}

void VQUTrackPageViewController::viewDidLoad() {
    VQUItemPageViewController::viewDidLoad();
    setTitle(VQULocalizedString::localizedStringForKey("trackPageTitleStringKey"));
    const auto track = mediaContainer_ ? mediaContainer_->track() : nullptr;
    // Without a track there is neither a lookup to wait for nor an address to fetch, so the page
    // stays with what the base class has set up.
    if (!track) return;
    // Weak because the page owns the observer whose callback uses this pointer: a strong one would
    // keep the page alive through its own member.
    std::weak_ptr<VQUTrackPageViewController> weakPage = std::static_pointer_cast<VQUTrackPageViewController>(shared_from_this());
    // A track of the ID alone gets its artwork from its lookup, which may answer after the page
    // has shown: the header takes it then.
    auto& center = platform::NotificationCenter::defaultCenter();
    // Bound to this container, so lookups of other tracks do not touch the header. The observer is
    // a member and so ends with the page.
    lookupObserver_ =
        platform::ScopedObserver(center, center.addObserver(kVQDMediaContainerInfoLookupDidCompleteNotification,
                                                            mediaContainer_.get(), [weakPage](const platform::Notification&) {
                                                                auto page = weakPage.lock();
                                                                // In other states the header is left alone.
                                                                if (page && page->pageUpdateState() == 2)
                                                                    page->updateHeaderImageWithURL(page->URLForItemPageImage());
                                                            }));
    auto url = pageFetchURL(*track, VQServerHosts::secureAPIBaseURL());
    if (!url) return;
    // Until this callback sets the flag, cardPageControllerWillUpdatePage makes no decision about
    // the banner, as the server page that could bring one has not come.
    fetchItemPage(*url, [weakPage] {
        if (auto page = weakPage.lock()) page->hasFullCardData_ = true;
    });
}

void VQUTrackPageViewController::cardPageControllerDidCreateCardTableView(const std::shared_ptr<VQUCardTableView>& table) {
    VQUItemPageViewController::cardPageControllerDidCreateCardTableView(table);
    // The table can appear before or after the fetch ends; the spinner is wanted only in the first
    // case.
    if (isFetchOutstanding()) showPageLoadingSpinner();
}

// Prepares the shared objects that the cards read. The order counts: the server's track is merged
// into the container first, and the container's track is then shared under "track", so that cards
// and container speak of one object.
void VQUTrackPageViewController::cardPageControllerWillUpdatePage() {
    const auto& controller = pageController();
    if (mediaContainer_) {
        controller->setPageSharedObject(mediaContainer_, kTrackPageMediaContainerKey);
        if (auto serverTrack = VQFPageObjectAs<PeravoTrack>(controller->pageSharedObjectForKey("track")))
            mediaContainer_->updateWithTrack(serverTrack);
        // Shared as the page parser shares an item, so that the cards find it as the track in context.
        if (mediaContainer_->track())
            controller->setPageSharedObject(std::static_pointer_cast<platform::Archivable>(mediaContainer_->track()), "track");
    }
    // Repeated on each update, so the query is there for the cards whatever the update did to the
    // shared objects.
    if (query_) controller->setPageSharedObject(query_, kTrackPageQueryKey);
    // A station's track shows the server page's own banner; a page without one gets the zone's.
    if (hasFullCardData_ && useCustomBannerAd()) {
        if (auto banner = VQFPageObjectAs<PeravoBrowserContent>(controller->pageSharedObjectForKey(kTrackPageBannerAdKey)))
            loadCustomBannerAdWebContent(banner->urlStr(), banner->html());
        else
            setUseCustomBannerAd(false);
    }
    // Called last, so the base class meets the finished shared objects and the final choice of
    // banner.
    VQUItemPageViewController::cardPageControllerWillUpdatePage();
}

// Runs after each update. The work in the state 2 branch is for the complete page, while the IDs
// after it are set in any state, so the assistant knows the track from the first update on.
void VQUTrackPageViewController::cardPageControllerDidUpdatePage() {
    VQUItemPageViewController::cardPageControllerDidUpdatePage();
    const auto track = mediaContainer_ ? mediaContainer_->track() : nullptr;
    if (!track) return;
    if (pageUpdateState() == 2) {
        const auto omr = pageController()->pageSharedObjectForKey("isOMR");
        // The pointer form of any_cast gives null for a missing value or one of another type,
        // where the reference form would throw.
        const bool* flag = std::any_cast<bool>(&omr);
        if (flag && *flag) doAddToHistoryAnimation();
        showTutorials();
        if (shouldAutoAddToSpotifyPlaylist()) autoAddToPlaylist();
    }
    if (track->trackId() && !track->trackId()->empty()) setQuilloTrackIDs(*this, std::vector<std::string>{*track->trackId()});
    // Artists without an ID are skipped. The list is set even if it ends up empty, which replaces
    // the previous one, whereas the track and album IDs are set only when there is a value.
    std::vector<std::string> artists;
    for (const auto& artist : track->artists())
        if (artist && artist->artistId() && !artist->artistId()->empty()) artists.push_back(*artist->artistId());
    setQuilloArtistIDs(*this, artists);
    if (track->albumId() && !track->albumId()->empty()) setQuilloAlbumIDs(*this, std::vector<std::string>{*track->albumId()});
}

// Lists the steps of the flight in order: appear, rest, shake, rest, drop into the tab. The
// durations add up to 0.5 + 0.5 + 5 x 0.15 + 0.5 + 0.15 = 2.4 seconds, and doAddToHistoryAnimation
// derives its timing from that sum, so a step can be changed here alone.
std::vector<VQUTrackPageViewController::AnimationDescriptor>
VQUTrackPageViewController::addToHistoryAnimationDescriptors(const std::shared_ptr<platform::View>& image) {
    // The same 45 points by which doAddToHistoryAnimation places the image above the tab, so the
    // drop ends at the tab's top edge. The two must change together.
    constexpr double kTrackPageFlyDrop = 25 + 20;
    auto rotate = [image](double degrees) {
        // Each rotation is set as a whole and not added to the last: after 20 degrees, the step of
        // -20 ends at -20, and the final 0 sets the image upright.
        return [image, degrees] { image->setTransform(platform::AffineTransform::rotation(degrees * std::numbers::pi / 180)); };
    };
    return {
        {0.5,
         [image] {
             image->setAlpha(1);
             image->setTransform(platform::AffineTransform::identity());
         }},
        {0.5, [] {}},
        {0.15, rotate(20)},
        {0.15, rotate(-20)},
        {0.15, rotate(10)},
        {0.15, rotate(-10)},
        {0.15, rotate(0)},
        {0.5, [] {}},
        {0.15,
         [image] {
             image->setAlpha(0);
             image->setTransform(platform::AffineTransform::scale(0.5, 0.5));
             image->setCenter({image->center().x, image->center().y + kTrackPageFlyDrop});
         }},
    };
}

void VQUTrackPageViewController::doAddToHistoryAnimation() {
    auto tabs = VQUNavigationTabBar::sharedInstance();
    const auto target = tabs ? tabs->tabFrameInWindow(VQUTabIdentifier::history) : std::nullopt;
    auto presenter = VQUIAssistant::sharedInstance()->appWideWindowViewController();
    auto windowView = presenter ? presenter->windowView() : nullptr;
    // Without a history tab to aim at, or a window view to fly in, the animation is skipped before
    // anything has been added.
    if (!target || !windowView) return;
    constexpr double kTrackPageFlyImageSize = 50;
    auto image = std::make_shared<VQUTransitionImageView>(platform::Rect{0, 0, kTrackPageFlyImageSize, kTrackPageFlyImageSize});
    image->setAlpha(0);
    // The stock picture is in place before the artwork's address is set, so there is something to
    // fly while the artwork loads.
    image->setImage(defaultItemPageImage());
    image->setFallbackImage(defaultItemPageImage());
    // The tab's frame is in window coordinates, which is why the image is added to the window's
    // view and not to the page's.
    image->setCenter({target->midX(), target->y() - 25 - 20});
    // Starts transparent and at zero scale; the first step brings both to normal, which makes the
    // image grow into place.
    image->setTransform(platform::AffineTransform::scale(0, 0));
    windowView->addSubview(image);
    image->setImageURL(URLForItemPageImage(), long(kTrackPageFlyImageSize));

    const auto steps = addToHistoryAnimationDescriptors(image);
    double total = 0;
    for (const auto& step : steps) total += step.duration;
    // With the present steps this passes 2.4 - 0.45 = 1.95, which is 0.3 before the drop begins at
    // 2.25.
    tabs->bounceHistoryTab(total - 0.45);
    platform::KeyframeAnimation::animateKeyframesWithDuration(
        total, 0, 0,
        [&steps, total] {
            // Keyframes take fractions of the whole, so each step starts where the previous ones
            // end: the second at 0.5 / 2.4, about 0.21, and the drop at 2.25 / 2.4, about 0.94.
            double start = 0;
            for (const auto& step : steps) {
                platform::KeyframeAnimation::addKeyframeWithRelativeStartTime(start / total, step.duration / total,
                                                                              step.animationBlock);
                start += step.duration;
            }
        },
        [image](bool) { image->removeFromSuperview(); });
}

bool VQUTrackPageViewController::shouldAutoAddToSpotifyPlaylist() const {
    return pageController()->pageOptions() && pageController()->pageOptions()->shouldAutoAddTrackToSpotifyPlaylist();
}

// The wish is kept in the page options, not in this class, so it has no effect while the page has
// none.
void VQUTrackPageViewController::setShouldAutoAddToSpotifyPlaylist(bool value) {
    if (const auto& options = pageController()->pageOptions()) options->setShouldAutoAddTrackToSpotifyPlaylist(value);
}

// Adds the track without a tap. The button is never put on screen: it is made to work out whether
// this track can be added now, by the same rule as the visible buttons.
void VQUTrackPageViewController::autoAddToPlaylist() {
    const auto track = mediaContainer_ ? mediaContainer_->track() : nullptr;
    if (!track) return;
    auto button = VQUAddToPlaylistButton::initWithFrame({});
    button->setItem(VQDPlayerItem(std::shared_ptr<PeravoItem>(track)));
    // In any other state the automatic adding ends quietly, with no log entry and no offer to
    // connect a service.
    if (button->addToPlaylistState() != VQUAddToPlaylistButtonState::addToPlaylist) return;
    auto service = VQUStreamingServiceManager::sharedInstance()->activeService();
    if (!service) return;
    logInternalRowItemTapWithType("playlistAutoAdd", std::nullopt, -1,
                                  platform::Dictionary{{"streamingService", platform::Value(service->typeString())}});
    // The option marks the request as automatic, so that the service can tell it from one the user
    // made.
    service->addToPlaylistWithId(VQDPlayerItem(std::shared_ptr<PeravoItem>(track)),
                                 platform::Dictionary{{VQUSpotifyStreamingService::autoAddOptionKey, platform::Value(true)}},
                                 nullptr);
}

// Looks for lyrics in the second card only. The video button is tried in each case, but its
// callout and the play tutorial are kept for pages whose lyrics are not of the Versefall type.
void VQUTrackPageViewController::showTutorials() {
    const auto cards = pageController()->cardControllers();
    auto lyrics = cards.size() > 1 ? std::dynamic_pointer_cast<VQULyricsCardController>(cards[1]) : nullptr;
    showingVersefall_ = lyrics && lyrics->lyricsType() == VQUVersefallCardRowInterface::LyricsTypeVersefall;
    addWatchVideoBarButtonIfPossibleWithShowWatchVideoCallout(lyrics && !showingVersefall_);
    if (lyrics && !showingVersefall_) showSpotifyPlayFullSongTutorialIfNeeded();
}

// Points an overlay at the header's play button once per installation. Each early return leaves
// the stored flag unset, so a page where something is missing does not use up the one showing.
bool VQUTrackPageViewController::showSpotifyPlayFullSongTutorialIfNeeded() {
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    if (defaults.boolForKey(kPlayTheFullSongTutorialShownOnceKey)) return false;
    if (VQUStreamingServiceManager::sharedInstance()->activeServiceType() == VQUStreamingServiceType::none) return false;
    const auto cards = pageController()->cardControllers();
    auto header = cards.empty() ? nullptr : std::dynamic_pointer_cast<VQUTrackHeaderCardController>(cards.front());
    if (!header) return false;
    auto windowController = VQUIAssistant::sharedInstance()->appWideWindowViewController();
    auto windowView = windowController ? windowController->windowView() : nullptr;
    // Only a visible row is returned, so a header scrolled out of view gives null, and the null
    // tests down to holder carry that on to one return.
    auto row = std::dynamic_pointer_cast<VQUItemHeaderInfoCardRow>(header->visibleCardRowForIndexPath({0, 0}));
    auto toolbar = row ? row->actionsToolbar() : nullptr;
    auto button = toolbar ? toolbar->previewPlayView() : nullptr;
    auto holder = button ? button->superview() : nullptr;
    // Nothing to point at yet: a later page of the installation shows it.
    if (!windowView || !holder) return false;
    // The arrow's tip goes 25 points under the button's centre. The centre is in the coordinates
    // of the button's superview, hence the conversion from holder.
    const platform::Point below{button->center().x, button->center().y + 25};
    // Goes by way of window coordinates, which a null view stands for, because the button and the
    // overlay belong to different view trees.
    const platform::Point target = windowView->convertPointFromView(holder->convertPointToView(below, nullptr), nullptr);

    auto message = VQUOverlayTutorialMessageViewWithArrow::create(windowView->bounds());
    message->setArrowDirection(VQUOverlayTutorialMessageViewWithArrow::Up);
    message->setArrowLength(12);
    message->setArrowMessageBoxAlignment(VQUOverlayTutorialMessageViewWithArrow::AlignCentre);
    message->setArrowPointsTo(target);
    message->applyTutorialLook();
    message->messageText()->setText(vqu_upper(VQULocalizedString::playTheFullSongTutorial()));
    auto item = VQUOverlayItem::itemWithView(message);
    // Touches go through the message, so the play button it points at can still be tapped.
    item->setPassthroughTouches(true);
    auto overlay = std::make_shared<VQUWindowViewControllerOverlay>(
        std::vector<std::shared_ptr<VQUOverlayItem>>{item},
        std::static_pointer_cast<VQUWindowViewControllerOverlayDelegate>(
            std::static_pointer_cast<VQUTrackPageViewController>(shared_from_this())),
        2);
    fullSongTutorial_ = std::make_shared<VQUWindowOverlayController>(std::move(overlay));
    windowController->presentOverlay(fullSongTutorial_, true, std::string(kPlayTheFullSongTutorialShownOnceKey), nullptr);
    // Set only after the overlay was handed over, and written out at once so that a later start of
    // the app finds it.
    defaults.setBool(true, kPlayTheFullSongTutorialShownOnceKey);
    (void)defaults.synchronize();
    return true;
}

void VQUTrackPageViewController::pageDidScroll() {
    VQUItemPageViewController::pageDidScroll();
    playingVideo_ = false;
}

void VQUTrackPageViewController::handleDeviceOrientationChanged(const platform::Notification& notification) {
    if (playingVideo_) return;
    const auto found = notification.userInfo.find(kVQFDeviceOrientationTrackerToOrientationKey);
    if (found == notification.userInfo.end()) return;
    const long orientation = long(found->second.integerValue());
    // Only orientations 3 and 4 open the lyrics; the number is handed on unchanged, so the
    // landscape screen comes up the way the device was turned.
    if (orientation != 3 && orientation != 4) return;
    const auto track = mediaContainer_ ? mediaContainer_->track() : nullptr;
    if (!track || isGalleryModeEngaged()) return;
    const auto full = track->lyricsFull();
    // Either kind of lyrics is enough: plain text that is not empty, or aligned lyrics. With
    // neither, turning the device changes nothing.
    if ((!full || full->empty()) && !track->lyricsAligned()) return;
    VQUUiEvent event;
    event.pageName = "track";
    event.uiElement = "lyricsLandscape";
    event.impression = "display";
    event.itemIDType = "track";
    event.itemID = track->trackId();
    event.positionOnPage = 0;
    event.positionInCard = 0;
    event.adPosition = "0";
    // The layout name is filled in only when the page has attributes; the rest of the event does
    // not depend on them.
    if (const auto& attributes = pageController()->pageAttributes()) event.layoutName = attributes->pageLayoutId();
    VQUUiEventRecorder::record(event);
    openFullScreenLyricsOrientation(orientation);
    if (videoPlaybackView_) videoPlaybackView_->removeFromSuperview();
}

void VQUTrackPageViewController::openFullScreenLyricsOrientation(long orientation) {
    // An alert on screen keeps the page as it is.
    auto adapter =
        std::dynamic_pointer_cast<VQUWindowAlertPresenterAdapter>(VQUIAssistant::sharedInstance()->appWideWindowViewController());
    auto window = adapter ? adapter->windowViewController() : nullptr;
    // The adapter cast gives null for another kind of presenter, and then no alert is assumed and
    // the lyrics open.
    if (window && window->topAlertViewController()) return;
    auto navigation = navigationController();
    if (!navigation) return;
    auto lyrics = FullScreenLyricsController::init();
    // The lyrics screen shares the page's container, so both show the same track and see the same
    // updates.
    lyrics->setContainer(mediaContainer_);
    auto landscape = VQULandscapeNC::initWithRootViewController(lyrics);
    landscape->setOrientationForPresentation_vq(orientation);
    landscape->setModalTransitionStyle(platform::ModalTransitionStyle::CrossDissolve);
    navigation->presentViewController(landscape, true);
}

// Starts the search for a video when the default player is 1, "youtube_enabled" is set and the
// track has an ID. It runs after each update in state 2, and the first test ends it once the
// button is there.
void VQUTrackPageViewController::addWatchVideoBarButtonIfPossibleWithShowWatchVideoCallout(bool showCallout) {
    if (watchVideoButton_) return;
    auto coordinator = VQDPlayerCoordinator::sharedInstance();
    if (!coordinator || coordinator->defaultPlayer() != 1) return;
    if (!platform::UserDefaults::standardUserDefaults().boolForKey("youtube_enabled")) return;
    const auto track = std::dynamic_pointer_cast<PeravoTrack>(peravoItem());
    if (!track || !track->trackId() || track->trackId()->empty()) return;
    auto operation = VQDVideoListGrabberOperation::initWithTrackID(*track->trackId());
    // The completion adds views and bar buttons, which belong on the main thread.
    operation->setCompletionQueue(platform::DispatchQueue::main());
    // The queue lets go of a finished operation before its completion runs on the main queue:
    // the completion keeps it until it has run (then lets go, so the two do not keep each other).
    auto kept = std::make_shared<std::shared_ptr<VQDVideoListGrabberOperation>>(operation);
    // Held strongly on purpose of the lookup: the page stays alive at least until the completion
    // has run, even if it has left the screen by then.
    auto page = std::static_pointer_cast<VQUTrackPageViewController>(shared_from_this());
    operation->setCompletionBlock([kept, page, showCallout] {
        auto finished = std::exchange(*kept, nullptr);
        // A cancelled or failed lookup, or one without a list, leaves the page without the button.
        // As watchVideoButton_ is then still null, a later update may try again.
        if (!finished || finished->isCancelled() || finished->operationFailed() || !finished->videos()) return;
        auto video = finished->videos()->count() > 0
                         ? std::dynamic_pointer_cast<PeravoVideo>(finished->videos()->objectAtIndex(0))
                         : nullptr;
        if (video) page->showWatchVideoButton(video, showCallout);
    });
    VQDGrabberOperation::operationQueue()->addOperation(operation);
}

void VQUTrackPageViewController::showWatchVideoButton(const std::shared_ptr<PeravoVideo>& video, bool showCallout) {
    auto image = platform::Image::imageNamed("icBtnNavYoutube");
    // Tested again because the button is set only when a lookup has finished: two updates close
    // together can start two lookups, and the second answer must not add a second button.
    if (!image || watchVideoButton_) return;
    watchVideoButton_ = platform::Button::buttonWithType(platform::ButtonType::Custom);
    watchVideoButton_->setImage(image, platform::ControlStateNormal);
    watchVideoButton_->setBounds({{0, 0}, image->size()});
    watchVideo_ = video;
    std::weak_ptr<VQUTrackPageViewController> weakPage = std::static_pointer_cast<VQUTrackPageViewController>(shared_from_this());
    // The handler holds the page weakly, since the page owns the button and the button owns the
    // handler.
    watchVideoButton_->addTarget(
        this,
        [weakPage](platform::Control&) {
            if (auto page = weakPage.lock()) page->playViewButtonTapped();
        },
        platform::ControlEventTouchUpInside);
    appendBarButtonItem(std::make_shared<platform::BarButtonItem>(watchVideoButton_));
    logWatchVideoEvent("watchVideoIcon", "display");

    auto& defaults = platform::UserDefaults::standardUserDefaults();
    // The button is there by now; these tests concern only the callout. With a stored count of 2
    // it goes on and stores 3, and the next page stops here.
    if (!showCallout || defaults.boolForKey(kCalloutTappedOnceKey) ||
        defaults.integerForKey(kCalloutShowCountKey) >= kCalloutShowLimit)
        return;
    defaults.setInteger(defaults.integerForKey(kCalloutShowCountKey) + 1, kCalloutShowCountKey);
    (void)defaults.synchronize();
    // The callout itself comes from the player screens; the count above is the page's.
    if (!calloutMaker()) return;
    // The button has just been added to the bar, so layout must run before its frame can be
    // converted into the page's coordinates.
    view()->layoutIfNeeded();
    // The callout's anchor is the middle of the button, 15 points above its lower edge: a frame at
    // (300, 20) of 24 by 24 gives (312, 29).
    const platform::Rect frame = watchVideoButton_->convertRectToView(watchVideoButton_->bounds(), view().get());
    videoPlaybackView_ =
        calloutMaker()(std::dynamic_pointer_cast<PeravoTrack>(peravoItem()), video, {frame.midX(), frame.maxY() - 15});
    // The maker may decline by returning null, in which case no display of the callout is logged.
    if (!videoPlaybackView_) return;
    videoPlaybackView_->layoutIfNeeded();
    view()->addSubview(videoPlaybackView_);
    logWatchVideoEvent("watchVideo", "display");
}

void VQUTrackPageViewController::playViewButtonTapped() {
    if (!watchVideo_) return;
    logWatchVideoEvent("watchVideoIcon", "tap");
    // Leaves a note that the default player may be offered, unless the stored flag says that this
    // offer has been shown.
    if (!platform::UserDefaults::standardUserDefaults().boolForKey(kDefaultPlayerOfferShownOnceKey))
        setPendingYouTubeDefaultPlayerOffer(true);
    auto item = VQDPlaylistItem::initWithItemType(3, VQDPlayerItem(std::shared_ptr<PeravoItem>(watchVideo_)));
    auto playlist = VQDGenericPlaylist::initWithPlaylistItems({item}, std::nullopt);
    // Set before the playlist is loaded, so that the player already knows it when the video
    // starts.
    VQDPlayerUI::sharedInstance()->floatyPlayer()->setPlayerShouldGoFullScreen(true);
    if (auto coordinator = VQDPlayerCoordinator::sharedInstance()) coordinator->loadPlaylist(playlist, false, true, nullptr);
}

// Page identity and item ID are optional; a missing one is logged as an empty value and the event
// is still sent.
void VQUTrackPageViewController::logWatchVideoEvent(const char* element, const char* impression) {
    const auto identity = ::logGAEventPageIdentity(*this);
    const auto id = ::logPageItemID(*this);
    LOG_GAEvent_UiEvent2::logPageName(identity ? platform::Value(*identity) : platform::Value(), element, impression, "track",
                                      id ? platform::Value(*id) : platform::Value());
}

// Answers true for adding to a playlist and for the play command; other commands are left to the
// base class, whose answer may also be empty.
std::optional<bool> VQUTrackPageViewController::supportsQuilloCommand(const VQFQuilloCommand& command) const {
    if (command.type() == VQFQuilloCommandType::AddToPlaylist) return true;
    if (command.type() == VQFQuilloCommandType::DoPlayerCommand && command.subtype() == VQFQuilloCommandSubtype::play)
        return true;
    return VQUItemPageViewController::supportsQuilloCommand(command);
}

// Carries out play, Snapchat share and add to playlist here and passes the rest to the base class.
// In the branches handled here, false is returned before the completion has been moved or called.
bool VQUTrackPageViewController::executeQuilloCommand(const VQFQuilloCommand& command, std::function<void()> completion) {
    const auto& hooks = VQUCardPageHooks::current();
    const auto track = mediaContainer_ ? mediaContainer_->track() : nullptr;
    if (command.type() == VQFQuilloCommandType::DoPlayerCommand && command.subtype() == VQFQuilloCommandSubtype::play) {
        if (!hooks.playPlaylistItem || !track) return false;
        auto item = VQDPlaylistItem::initWithItem(VQDPlayerItem(std::shared_ptr<PeravoItem>(track)));
        // The track is both the item to play and the whole list, so playback has nothing of this
        // page to go on to.
        hooks.playPlaylistItem(command, item, {item}, std::move(completion));
        return true;
    }
    if (command.type() == VQFQuilloCommandType::Share && isSnapchatShare(command)) {
        const auto& autoshare = VQUItemCardHooks::current().autoshareToSnapchat;
        auto shown = pageTrack();
        if (!autoshare || !shown) return false;
        // Done once the share ended, shared or failed: a failed share must not leave the
        // assistant waiting.
        auto done = std::make_shared<std::function<void()>>(std::move(completion));
        autoshare(shown, [done](int state) {
            if (state != kSnapchatShareFailed && state != kSnapchatShareFinished) return;
            // Taken out of the holder before the call, so a second final state finds nothing to
            // run.
            if (auto finish = std::exchange(*done, nullptr)) finish();
        });
        return true;
    }
    if (command.type() != VQFQuilloCommandType::AddToPlaylist)
        return VQUItemPageViewController::executeQuilloCommand(command, std::move(completion));
    if (!hooks.quilloSpeak || !hooks.quilloFailureResponse) return false;
    // Kept in a member so that the button outlives this call, as what its tap starts may still be
    // going on.
    addToPlaylistButton_ = VQUAddToPlaylistButton::initWithFrame({});
    if (auto shown = pageTrack()) addToPlaylistButton_->setItem(VQDPlayerItem(std::shared_ptr<PeravoItem>(shown)));
    // The state is read before the tap below, since it decides whether success or failure is
    // spoken and the tap may change it.
    if (addToPlaylistButton_->addToPlaylistState() == VQUAddToPlaylistButtonState::addToPlaylist) {
        auto arg = command.argWithName(VQFQuilloCommandArg::sayUponSuccessArgName);
        // Without the success argument there is no text to speak, but the completion is passed on
        // all the same.
        hooks.quilloSpeak(arg ? arg->stringValue() : std::nullopt, std::move(completion));
    } else {
        hooks.quilloFailureResponse(command, std::move(completion));
    }
    // Adds, or offers to connect a service, whatever was said.
    addToPlaylistButton_->simulateButtonTap();
    return true;
}
