/*
 * Drives a card with up to two rows, a primary video and a strip of further videos, and fetches
 * the strip's list when the content arrives without one. Starting the card begins the fetch; its
 * result goes into the content source through a reload block, and the table callbacks work out the
 * rows afresh from that content on each call. The fetching flag ties these together: while it is
 * set the strip row exists, the title shows a busy accessory and title taps do nothing. Video,
 * title and view-all events are logged from here, with video positions counted across both rows.
 */
#include "Classes/cardkinds/sidescrolling/VQUVideoCardController.h"

#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/Model/PeravoItem.h"
#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/PeravoVideo.h"
#include "Classes/Model/VQFDataObjectList.h"
#include "Classes/cardkinds/lists/VQUListCardPresenter.h"
#include "Classes/cardkinds/pages/VQUGenericPageViewController.h"
#include "Classes/cardkinds/sidescrolling/VQDVideoListGrabberOperation.h"
#include "Classes/cardkinds/sidescrolling/VQFVideoCardContentDataSource.h"
#include "Classes/cardkinds/sidescrolling/VQUVideoPlaybackObserver.h"
#include "Classes/cards/VQUCardControllerRegistry.h"
#include "Classes/cards/VQUCardPageHooks.h"
#include "Classes/cards/VQUCardTableView.h"
#include "Classes/cards/VQUCardTitleConfiguration.h"
#include "Classes/cards/VQUPageManager.h"
#include "Classes/cards/VQUUiEventRecorder.h"
#include "Classes/ui/UIViewController+AdditionalProperties.h"
#include "Classes/ui/VQUIAppearanceFactory.h"
#include "Classes/ui/VQUIAppearanceFontColorClass.h"
#include "Classes/ui/VQULocalizedString.h"
#include "Classes/ui/VQUPageLogging.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/OperationQueue.h"
#include "platform/ui/NavigationController.h"

namespace {
constexpr const char* kVideoItemType = "videoItem";
constexpr const char* kVideoPlayerPage = "video_player_page";

// Provider and video ID are added only when the video has them, so a missing value leaves its key
// out instead of logging an empty string.
platform::Dictionary videoActionParameters(const PeravoVideo& video, const char* action) {
    platform::Dictionary extra;
    extra["videoAction"] = platform::Value(action);
    if (video.provider()) extra["videoSource"] = platform::Value(*video.provider());
    if (video.videoID()) extra["videoID"] = platform::Value(*video.videoID());
    return extra;
}

// The list holds its objects either as a plain array or as an item list. A null item list, or any
// other content, counts as zero.
std::size_t videoCardObjectCount(const VQFDataObjectList& list) {
    if (const auto* array = std::get_if<std::vector<std::shared_ptr<platform::Archivable>>>(&list.dataObjects()))
        return array->size();
    if (const auto* items = std::get_if<std::shared_ptr<PeravoItemList>>(&list.dataObjects()))
        return *items ? (*items)->count() : 0;
    return 0;
}
} // namespace

VQUVideoCardController::VQUVideoCardController(std::shared_ptr<VQFCardContentDataSource> content)
    : VQUCardController(std::move(content)) {
    auto videos = videoContent();
    // Set at construction, before startCard runs, so a card that still needs its videos already
    // reports a strip row. Content that has a list, even an empty one, starts as not fetching.
    isFetchingVideos_ = videos && !videos->videos();
}

void VQUVideoCardController::install() {
    VQUCardControllerRegistry::registerClass(
        kClassName, [](const std::shared_ptr<VQFCardContentDataSource>& content) -> std::shared_ptr<VQUCardController> {
            // Refusing other content kinds here means a card made through the registry starts with
            // content that videoContent() can cast.
            if (!std::dynamic_pointer_cast<VQFVideoCardContentDataSource>(content)) return nullptr;
            return std::make_shared<VQUVideoCardController>(content);
        });
}

std::shared_ptr<VQFVideoCardContentDataSource> VQUVideoCardController::videoContent() const {
    return std::dynamic_pointer_cast<VQFVideoCardContentDataSource>(contentDataSource());
}

// The position in the result is the table row number. With a primary video and a strip the rows
// are 0 and 1; without a primary video the strip moves up to row 0. Callers therefore have to map
// a row through rowTypeAt instead of assuming fixed numbers.
std::vector<long> VQUVideoCardController::rowTypes() const {
    auto content = videoContent();
    if (!content) return {};
    std::vector<long> types;
    if (content->primaryVideo()) types.push_back(PrimaryVideoRow);
    if (isFetchingVideos_ || (content->videos() && videoCardObjectCount(*content->videos()) > 0)) types.push_back(VideoListRow);
    return types;
}

long VQUVideoCardController::rowTypeAt(long row) const {
    const auto types = rowTypes();
    // Rows outside the current list give -1, which matches no row type, so a stale row number
    // falls through to the callers' default branches.
    return row >= 0 && std::size_t(row) < types.size() ? types[std::size_t(row)] : -1;
}

bool VQUVideoCardController::shouldShowAll() const {
    auto content = videoContent();
    if (!content) return false;
    // Without a tap destination the title always leads to the list page, whatever the number of
    // videos.
    if (!content->tapDestination()) return true;
    if (!content->videos()) return false;
    const std::size_t count = videoCardObjectCount(*content->videos());
    // Up to four loaded videos count as they are, five or more count as 5. With 4 loaded and a
    // total of 4 there is nothing more to show; with 8 loaded and a total of 8, 8 > 5 offers the
    // full list.
    const std::size_t shown = count <= 4 ? count : 5;
    return content->videos()->totalCount() > shown;
}

// Position across both rows: the primary video is 0 and the strip follows it. With a primary video
// the strip's third entry gives 2 + 1 = 3, without one it gives 2. Videos are compared by pointer,
// not by ID, and one that isn't found also gives 0.
long VQUVideoCardController::indexOfVideo(const std::shared_ptr<PeravoVideo>& video) const {
    auto content = videoContent();
    if (!content || !video) return 0;
    if (video == content->primaryVideo()) return 0;
    const auto* items =
        content->videos() ? std::get_if<std::shared_ptr<PeravoItemList>>(&content->videos()->dataObjects()) : nullptr;
    if (!items || !*items) return 0;
    long index = 0;
    for (const auto& item : **items) {
        if (item == video) return index + (content->primaryVideo() ? 1 : 0);
        ++index;
    }
    return 0;
}

void VQUVideoCardController::startCard() {
    VQUCardController::startCard();
    auto content = videoContent();
    // Content that already has a list, even an empty one, is never fetched again.
    if (!content || content->videos()) return;
    std::shared_ptr<VQDVideoListGrabberOperation> operation;
    // A track in the context wins over an artist; the artist is tried only when there is no track
    // with an ID.
    if (auto track = content->trackInContext(nullptr); track && track->itemId())
        operation = VQDVideoListGrabberOperation::initWithTrackID(*track->itemId());
    else if (auto artist = content->artistInContext(nullptr); artist && artist->itemId())
        operation = VQDVideoListGrabberOperation::initWithArtistID(*artist->itemId());
    if (!operation) {
        // Nothing to fetch from: the card has no videos and no rows, instead of spinning forever.
        isFetchingVideos_ = false;
        return;
    }
    operationQueue_ = platform::OperationQueue::create("VQUVideoCardController");
    operationQueue_->setMaxConcurrentOperationCount(1);
    isFetchingVideos_ = true;
    // The blocks below hold the card weakly, so a pending fetch or delay doesn't keep a discarded
    // card alive.
    std::weak_ptr<VQUCardController> weakSelf = weak_from_this();
    operation->setCompletionQueue(platform::DispatchQueue::main());
    // The queue lets the operation go before its completion reaches the main queue: the card
    // keeps it until then.
    fetchOperation_ = operation;
    operation->setCompletionBlock([weakSelf] {
        auto self = std::static_pointer_cast<VQUVideoCardController>(weakSelf.lock());
        if (!self) return;
        // stopCard clears this pointer, so a completion that arrives after a stop finds null and
        // returns without touching the card.
        auto finished = self->fetchOperation_;
        if (!finished || finished->isCancelled()) return;
        auto videos = finished->videos();
        if (!videos || videos->count() == 0) {
            // A failed or empty fetch leaves the card without rows, so the page leaves it out.
            self->fetchOperation_.reset();
            self->isFetchingVideos_ = false;
            if (!self->isStopped()) self->setNeedsReloadDataWithDataBlock([] {});
            return;
        }
        // The card stays busy until the videos are in its rows: a page drawn in the meantime
        // would show the spinner over an empty strip.
        platform::DispatchQueue::main()->after(kFetchedVideosDelay, [weakSelf, finished, videos] {
            // The card may have been stopped, or stopped and started again, during the delay. Only
            // the operation that is still the current one may deliver. The block holds the
            // finished operation, so its address can't be reused by a newer one and the comparison
            // stays reliable.
            auto card = std::static_pointer_cast<VQUVideoCardController>(weakSelf.lock());
            if (!card || card->fetchOperation_ != finished) return;
            card->fetchOperation_.reset();
            if (card->isStopped()) return;
            // The new list and the cleared flag change together inside the data block. Clearing
            // the flag earlier would drop the strip row, because the content still has no videos
            // at that point.
            card->setNeedsReloadDataWithDataBlock([weakSelf, videos] {
                auto reloaded = std::static_pointer_cast<VQUVideoCardController>(weakSelf.lock());
                if (!reloaded) return;
                auto fetched = VQFVideoCardContentDataSource::initWithVideos(VQFDataObjectList::initWithPeravoItemList(videos));
                if (auto content = reloaded->videoContent()) content->updateWithDataSourceObject(fetched);
                reloaded->isFetchingVideos_ = false;
            });
        });
    });
    operationQueue_->addOperation(operation);
}

void VQUVideoCardController::stopCard() {
    // Cancel comes before the queue is released, while it can still be reached. Dropping
    // fetchOperation_ is what makes late completions and delayed deliveries give up.
    if (operationQueue_) operationQueue_->cancelAllOperations();
    operationQueue_.reset();
    fetchOperation_.reset();
    VQUCardController::stopCard();
}

// Common path for the title and playback events: it fills in the fields that are the same for all
// of them and leaves the rest to the caller.
void VQUVideoCardController::logVideoUiEvent(const std::optional<std::string>& pageName, const std::string& uiElement,
                                             const std::string& impression, const std::optional<std::string>& itemID,
                                             long positionOnPage, const std::optional<std::string>& destination,
                                             std::optional<platform::Dictionary> extra) {
    VQUUiEvent event;
    event.pageName = pageName;
    event.uiElement = uiElement;
    event.impression = impression;
    event.itemIDType = "video";
    event.itemID = itemID;
    event.positionOnPage = positionOnPage;
    event.positionInCard = 0;
    event.destination = destination;
    event.adPosition = "0";
    event.layoutName = pageLayoutId();
    event.extraParams = std::move(extra);
    VQUUiEventRecorder::record(event);
}

void VQUVideoCardController::cardTitleWillAppear() {
    VQUCardController::cardTitleWillAppear();
    logVideoUiEvent(logGAEventPageName(), "videosTitle", "display", logGAEventItemID(), positionOnPage(), std::nullopt,
                    std::nullopt);
}

void VQUVideoCardController::showViewAllList() {
    auto content = videoContent();
    if (!content) return;
    // A tap destination from the content takes precedence and goes out through the link hook,
    // carrying the original list if there is one. If the hook isn't set, nothing opens, and the
    // list page below is not used as a fallback.
    if (const auto& destination = content->tapDestination()) {
        std::map<std::string, VQFPageObject> carried;
        if (content->originalVideosList()) carried["detail_list"] = content->originalVideosList();
        if (const auto& open = VQUCardPageHooks::current().openExternalLink) open(destination, carried);
        return;
    }
    auto page = VQUPageManager::sharedPageManager()->pageViewControllerFromPageMapWithPageName("video_list_page", {});
    if (!page) return;
    if (auto presenting = presentingViewController()) {
        // The list page takes over the logging identity of the page it is opened from, and it is
        // set before the push so that it is in place when the page appears.
        setLogPageItemID(*page, logPageItemID(*presenting));
        setLogPageItemIDType(*page, logPageItemIDType(*presenting));
    }
    auto generic = std::dynamic_pointer_cast<VQUGenericPageViewController>(page);
    if (!generic) return;
    // The page data also has to be in place before the page is pushed.
    generic->setPageData(content->videos(), "detail_list");
    generic->setPageData(VQULocalizedString::videosPageTitleStringKey(), "page_title");
    if (auto navigation = navigationController()) navigation->pushViewController(generic, true);
}

void VQUVideoCardController::videoDidAppear(const std::shared_ptr<PeravoVideo>& video, long index) {
    if (!video) return;
    logInternalRowItemDisplayWithType(std::string(kVideoItemType), video->url(), index);
    logTagDisplay(video);
}

void VQUVideoCardController::handleDidSelectVideoCallback(const std::shared_ptr<PeravoVideo>& video, long index) {
    if (!video) return;
    // A video tap is not a sponsor click: the card's sponsor pixel is not fired for it.
    logInternalRowItemTapWithType(std::string(kVideoItemType), std::nullopt, index,
                                  videoActionParameters(*video, "videoStarted"));
    logTagTap(video);
}

std::optional<long> VQUVideoCardController::cardTableViewNumberOfSectionsInCardWithIdentifier(VQUCardTableView&,
                                                                                              const VQFCardIdentifierPtr&) {
    // With no rows the card reports no section at all, and the title and sponsor callbacks below
    // apply the same test, so an empty card leaves no lone header behind.
    return rowTypes().empty() ? 0 : 1;
}

const VQUCardRowClass* VQUVideoCardController::cardTableViewCardRowClassInSection(VQUCardTableView&, long, long row,
                                                                                  const VQFCardRowIdentifierPtr&,
                                                                                  const VQFCardIdentifierPtr&) {
    switch (rowTypeAt(row)) {
    case PrimaryVideoRow: return VQUListCardPresenter::rowClassNamed(VQUPrimaryVideoCardRowInterface::kClassName);
    case VideoListRow: return VQUListCardPresenter::rowClassNamed(VQUVideoListCardRowInterface::kClassName);
    // A row that no longer exists has type -1 and gets no class.
    default: return nullptr;
    }
}

std::optional<std::string> VQUVideoCardController::cardTableViewCardSpecificRowReuseIdentifierInSection(
    VQUCardTableView&, long, long row, const VQFCardRowIdentifierPtr&, const VQFCardIdentifierPtr&) {
    if (rowTypeAt(row) == VideoListRow) return std::string(VQUVideoListCardRowInterface::kReuseIdentifier);
    return std::nullopt;
}

bool VQUVideoCardController::cardTableViewShouldShowCardTitleSectionForCardWithIdentiifer(VQUCardTableView&,
                                                                                          const VQFCardIdentifierPtr&) {
    return !rowTypes().empty();
}

bool VQUVideoCardController::cardTableViewShouldShowSponsorSectionForCardWithIdentifier(VQUCardTableView&,
                                                                                        const VQFCardIdentifierPtr&) {
    return !rowTypes().empty() && contentDataSource() && contentDataSource()->sponsor();
}

bool VQUVideoCardController::cardTableViewConfigureCardRowSeparator(VQUCardTableView&,
                                                                    VQUCardRowSeparatorConfiguration& separator, long, long row,
                                                                    Row, Card) {
    // Only the strip row gets a visible separator style with insets; the primary video and unknown
    // rows get style 0.
    if (rowTypeAt(row) == VideoListRow) {
        separator.separatorStyle = 1;
        separator.separatorColor = VQUIAppearanceFactory::cardSystemColorDefaultRowSeparator();
        separator.separatorInset = {0, 6, 0, 6};
    } else {
        separator.separatorStyle = 0;
    }
    return true;
}

bool VQUVideoCardController::cardTableViewConfigureCardTitle(VQUCardTableView&, VQUCardTitleConfiguration& title, Card) {
    const auto& content = contentDataSource();
    title.setTitleText(content ? content->title().value_or("") : "");
    title.setTitleFont(VQUIAppearanceFontColorClass::font(8, 6));
    title.setSubtitleText(content ? content->subtitle().value_or("") : "");
    // Fetching takes priority over the view-all accessory, matching the highlight and tap
    // callbacks, which ignore the title while the fetch runs.
    title.setAccessoryType(isFetchingVideos_ ? 3 : (shouldShowAll() ? 1 : 0));
    return true;
}

bool VQUVideoCardController::cardTableViewPrepareCardRow(VQUCardTableView&, VQUCardRow& row, long, long rowIndex, Row, Card) {
    auto content = videoContent();
    if (!content) return true;
    auto self = std::static_pointer_cast<VQUVideoCardController>(shared_from_this());
    // Both the row's class and its current type must fit. A primary row whose index now means
    // something else is left untouched, as it fails the strip cast as well.
    if (auto* primary = dynamic_cast<VQUPrimaryVideoCardRowInterface*>(&row); primary && rowTypeAt(rowIndex) == PrimaryVideoRow) {
        // The pointer given to the row shares ownership with the card but points at its delegate
        // base.
        primary->setPrimaryVideoDelegate(std::shared_ptr<VQUPrimaryVideoCardRowDelegate>(self, self.get()));
        primary->setVideo(content->primaryVideo());
    } else if (auto* list = dynamic_cast<VQUVideoListCardRowInterface*>(&row)) {
        list->setVideoListDelegate(std::shared_ptr<VQUVideoListCardRowDelegate>(self, self.get()));
        list->setListOfVideos(content->videos());
    }
    return true;
}

std::optional<bool> VQUVideoCardController::cardTableViewShouldHighlightCardTitle(VQUCardTableView&, Card) {
    return shouldShowAll() && !isFetchingVideos_;
}

bool VQUVideoCardController::cardTableViewDidSelectCardTitle(VQUCardTableView& table, Card card) {
    // While fetching, the tap is reported as handled but is neither logged nor followed, as there
    // is no list to show yet.
    if (isFetchingVideos_) return true;
    table.deselectCardTitleRowWithCardIdentifier(card, true);
    logVideoUiEvent(logGAEventPageName(), "videosTitle", "tap", logGAEventItemID(), 0, std::string(kVideoPlayerPage),
                    std::nullopt);
    showViewAllList();
    return true;
}

bool VQUVideoCardController::cardTableViewWillDisplayCardRowInSection(VQUCardTableView&, long, long row, Row, Card) {
    // Only the primary video is logged from here. The strip reports its videos one by one through
    // videoListCardRowDidShowVideo, as they are shown.
    if (rowTypeAt(row) == PrimaryVideoRow)
        if (auto content = videoContent()) videoDidAppear(content->primaryVideo(), 0);
    return true;
}

void VQUVideoCardController::videoListCardRowWillBeginScrolling(platform::View&) {
    logInternalRowItemScrollWithType(std::string(kVideoItemType));
}

void VQUVideoCardController::videoListCardRowDidShowVideo(platform::View&, const std::shared_ptr<PeravoVideo>& video,
                                                          long index) {
    auto content = videoContent();
    // The strip counts from its own start, so a primary video shifts its positions by one: strip
    // index 2 is logged as 3, and as 2 when there is no primary video. This keeps position 0 for
    // the primary video and agrees with indexOfVideo.
    videoDidAppear(video, index + (content && content->primaryVideo() ? 1 : 0));
}

void VQUVideoCardController::videoListCardRowDidSelectVideo(platform::View&, const std::shared_ptr<PeravoVideo>& video,
                                                            long index) {
    auto content = videoContent();
    handleDidSelectVideoCallback(video, index + (content && content->primaryVideo() ? 1 : 0));
}

void VQUVideoCardController::videoListCardRowDidShowViewAll(platform::View&) {
    logInternalRowItemDisplayWithType(std::string("viewAll"));
}

void VQUVideoCardController::videoListCardRowDidSelectViewAll(platform::View&) {
    // Opening the full list is not a sponsor click: no sponsor pixel.
    logInternalRowItemTapWithType(std::string("viewAll"), std::string(kVideoPlayerPage));
    showViewAllList();
}

void VQUVideoCardController::primaryVideoCardRowDidSelectVideo(platform::View&, const std::shared_ptr<PeravoVideo>& video) {
    handleDidSelectVideoCallback(video, 0);
}

void VQUVideoCardController::videoPlayerVideoChangedToState(platform::View&, const std::shared_ptr<PeravoVideo>& video,
                                                            long state) {
    // State 1 is treated as the start of playback and 0 as its end; other states are ignored.
    if (!video || (state != 1 && state != 0)) return;
    const long position = indexOfVideo(video);
    auto presenting = presentingViewController();
    // The observer is optional: if the presenting controller is null or doesn't implement the
    // interface, the cast gives null and only the logging happens.
    auto* observer = dynamic_cast<VQUVideoPlaybackObserver*>(presenting.get());
    if (state == 1) {
        if (observer) observer->videoDidBegin();
        // Only a start enters the player page in the page log; the end of playback has no matching
        // call here.
        if (const auto& enter = VQUPageLogging::current().enterPage)
            enter(std::string(kVideoPlayerPage), video->videoID(), "video");
    } else if (observer) {
        observer->videoDidEnd();
    }
    logVideoUiEvent(presenting ? logGAEventPageIdentity(*presenting) : std::nullopt, kVideoItemType, "display", video->videoID(),
                    position + 1, std::nullopt, videoActionParameters(*video, state == 1 ? "videoStarted" : "videoComplete"));
}
