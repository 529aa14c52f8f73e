/*
 * Lists one service's playlists page by page and opens the one tapped. startCard asks for the
 * first page; preparing the load-more row leads to loadMorePlaylists, and applyMorePlaylists adds
 * the answer to the table. continuation_ is handed back to the service for the next page,
 * totalPlaylists_ decides whether the load-more row stays, and isLoadingMoreItems_ keeps requests
 * from overlapping. A playlist's row number is its index in playlists_, so the table and that
 * vector have to change together. The services' callbacks hold the card weakly and move to the
 * main queue before they touch it.
 */
#include "Classes/cardkinds/playlist/VQUPlaylistCollectionCardController.h"

#include "Classes/Model/VQFAdTracking.h"
#include "Classes/cardkinds/lists/VQUMoreItemsCardRow.h"
#include "Classes/cardkinds/playlist/VQFPlaylistCollectionCardContentDataSource.h"
#include "Classes/cardkinds/playlist/VQUPlaylistCardController.h"
#include "Classes/cardkinds/playlist/VQUPlaylistLargeTitleSubtitleLeftImageCardRow.h"
#include "Classes/cards/VQUCardControllerRegistry.h"
#include "Classes/cards/VQUCardTableView.h"
#include "Classes/cards/VQUCardTitleConfiguration.h"
#include "Classes/cards/VQUPageManager.h"
#include "Classes/cards/VQUPageViewController.h"
#include "Classes/cards/VQUUiEventRecorder.h"
#include "Classes/net/VQUTransitionImageView.h"
#include "Classes/ui/VQULocalizedString.h"
#include "PlayerSDK/VQDMusicAssetPlayerPlaylist.h"
#include "PlayerSDK/VQDPlayerCoordinator.h"
#include "library/VQFoundation/VQFLocalizedFormat.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

VQUPlaylistCollectionCardController::VQUPlaylistCollectionCardController(std::shared_ptr<VQFCardContentDataSource> content)
    : VQUPlaylistRowsCardController(std::move(content)) {}

void VQUPlaylistCollectionCardController::install() {
    VQUCardControllerRegistry::registerClass(
        kClassName, [](const std::shared_ptr<VQFCardContentDataSource>& content) -> std::shared_ptr<VQUCardController> {
            // Content of another class yields no controller, so a card made here starts out with
            // collection content.
            if (!std::dynamic_pointer_cast<VQFPlaylistCollectionCardContentDataSource>(content)) return nullptr;
            return std::make_shared<VQUPlaylistCollectionCardController>(content);
        });
}

std::shared_ptr<VQFPlaylistCollectionCardContentDataSource> VQUPlaylistCollectionCardController::collectionContent() const {
    return std::dynamic_pointer_cast<VQFPlaylistCollectionCardContentDataSource>(contentDataSource());
}

std::string VQUPlaylistCollectionCardController::itemIDForPlaylist(const VQDPlaylist& playlist) {
    return playlist.uriString().value_or("");
}

// Looked up anew on each call rather than kept. Null means the content names no player type or the
// coordinator gave no service; both callers test for it before they change any state.
std::shared_ptr<VQDPlayerService> VQUPlaylistCollectionCardController::service() const {
    const auto content = collectionContent();
    if (!content || !content->playerType()) return nullptr;
    return VQDPlayerCoordinator::sharedInstance()->playerServiceOfType(*content->playerType());
}

bool VQUPlaylistCollectionCardController::canBePresented() {
    const auto content = collectionContent();
    return content && content->playerType();
}

// Pages.

void VQUPlaylistCollectionCardController::startCard() {
    sequence_.checkCalledOnValidSequence();
    auto playlistService = service();
    if (!playlistService) return;
    std::weak_ptr<VQUCardController> weak = weak_from_this();
    // Set only once a service is known: a card without one returns above and never reports itself
    // busy.
    waitingForFirstPage_ = true;
    playlistService->loadPlaylists(kNoLimit, [weak](VQDPlayerService::Collection continuation, std::optional<Playlists> playlists,
                                                    std::optional<std::int64_t> total) {
        platform::DispatchQueue::main()->async([weak, continuation, playlists = std::move(playlists), total] {
            // The static cast holds because the weak pointer was taken from this very object; a
            // card released in the meantime gives null and the answer is dropped.
            auto self = std::static_pointer_cast<VQUPlaylistCollectionCardController>(weak.lock());
            if (!self) return;
            // Cleared before the answer is examined, so a failed first page also ends the busy
            // state. Such a card keeps an empty playlists_ and shows no rows.
            self->waitingForFirstPage_ = false;
            if (!playlists) return;
            // The members change inside the data block, not here, so that the row count changes as
            // part of the reconfiguration and not behind the table's back. The block looks the
            // card up again because it may run after this callback has returned.
            self->setNeedsReconfigurationWithDataBlock([weak, continuation, playlists, total] {
                auto card = std::static_pointer_cast<VQUPlaylistCollectionCardController>(weak.lock());
                if (!card) return;
                card->continuation_ = continuation;
                card->totalPlaylists_ = total;
                card->playlists_.insert(card->playlists_.end(), playlists->begin(), playlists->end());
            });
        });
    });
}

void VQUPlaylistCollectionCardController::loadMorePlaylists() {
    sequence_.checkCalledOnValidSequence();
    // Several load-more preparations can queue this call before the first one runs; the flag lets
    // one through and the rest return. Without a continuation there is no next page to ask for.
    if (isLoadingMoreItems_ || !continuation_) return;
    auto playlistService = service();
    if (!playlistService) return;
    isLoadingMoreItems_ = true;
    std::weak_ptr<VQUCardController> weak = weak_from_this();
    playlistService->loadMorePlaylists(
        continuation_, [weak](VQDPlayerService::Collection next, std::optional<Playlists> playlists) {
            // A service may answer on its own thread: the table changes on the main queue only.
            platform::DispatchQueue::main()->async([weak, next, playlists = std::move(playlists)] {
                if (auto self = std::static_pointer_cast<VQUPlaylistCollectionCardController>(weak.lock()))
                    self->applyMorePlaylists(next, playlists);
            });
        });
}

// Appends one further page and changes the table to match. The first block changes the data, the
// second the rows, and the last one allows the next request.
void VQUPlaylistCollectionCardController::applyMorePlaylists(VQDPlayerService::Collection continuation,
                                                             std::optional<Playlists> playlists) {
    sequence_.checkCalledOnValidSequence();
    std::weak_ptr<VQUCardController> weak = weak_from_this();
    auto self = [weak] { return std::static_pointer_cast<VQUPlaylistCollectionCardController>(weak.lock()); };
    // Shared by the first two blocks: the row count before the append, which is also the index the
    // load-more row had.
    auto old = std::make_shared<long>(0);
    performBatchUpdatesWithDuration(
        0,
        [self, old, continuation, playlists] {
            auto card = self();
            if (!card) return;
            *old = card->count();
            card->continuation_ = continuation;
            if (playlists) card->playlists_.insert(card->playlists_.end(), playlists->begin(), playlists->end());
        },
        [self, old, playlists] {
            auto card = self();
            if (!card || !playlists || playlists->empty() || !card->totalPlaylists_) return;
            const long now = card->count();
            // With 20 of 45 shown, a page of 20 gives old 20 and now 40: rows 20 to 39 are
            // inserted and the load-more row moves down to 40. The next page of 5 gives old 40 and
            // now 45, so the load-more row at 40 is deleted and rows 40 to 44 are inserted: 41 - 1
            // + 5 = 45, as the row count method then reports.
            if (now >= *card->totalPlaylists_) card->deleteRowsWithIndexPaths({{0, *old}}, platform::TableViewRowAnimation::Fade);
            std::vector<platform::IndexPath> inserted;
            for (long row = *old; row < now; ++row) inserted.push_back({0, row});
            card->insertRowsWithIndexPaths(inserted, platform::TableViewRowAnimation::Middle);
        },
        [self] {
            // Cleared here and not when the answer arrives, so that no second page is requested
            // between the answer and this block. It is also cleared when the page was absent,
            // which leaves a later preparation free to try again.
            if (auto card = self()) card->isLoadingMoreItems_ = false;
        });
}

// Rows.

long VQUPlaylistCollectionCardController::cardTableViewNumberOfRowsInSection(VQUCardTableView&, long, std::optional<long>,
                                                                             const VQFCardIdentifierPtr&) {
    // With no playlists there is no load-more row either. Otherwise one is added while the total
    // is unknown or not reached: 20 of 45 gives 21 rows, 45 of 45 gives 45.
    if (count() == 0) return 0;
    const bool more = !totalPlaylists_ || count() < *totalPlaylists_;
    return count() + (more ? 1 : 0);
}

const VQUCardRowClass* VQUPlaylistCollectionCardController::cardTableViewCardRowClassInSection(VQUCardTableView&, long, long row,
                                                                                               const VQFCardRowIdentifierPtr&,
                                                                                               const VQFCardIdentifierPtr&) {
    // The only row past the playlists is the load-more row, at index count().
    if (row < count()) return &cardRowClass<VQUPlaylistLargeTitleSubtitleLeftImageCardRow>();
    return &cardRowClass<VQUMoreItemsCardRow>();
}

bool VQUPlaylistCollectionCardController::cardTableViewConfigureCardTitle(VQUCardTableView&, VQUCardTitleConfiguration& title,
                                                                          Card) {
    const auto content = collectionContent();
    title.setTitleText(content ? content->title().value_or("") : std::string());
    // Until the first page has brought a total there is no number to show, so the subtitle is a
    // blank. Afterwards a total of 1 takes the singular text and every other total, 0 included,
    // the plural one.
    if (!totalPlaylists_) {
        title.setAccessoryType(3);
        title.setSubtitleText(" ");
        return true;
    }
    title.setSubtitleText(VQFLocalizedFormat::withCount(
        *totalPlaylists_ == 1 ? "playlistCollectionCardSubtitle.one" : "playlistCollectionCardSubtitle.other", *totalPlaylists_));
    return true;
}

std::optional<bool> VQUPlaylistCollectionCardController::cardTableViewShouldHighlightCardRowInSection(VQUCardTableView&, long,
                                                                                                      long row, Row, Card) {
    // The load-more row does not highlight; a tap on it is ignored by the same bound in the
    // selection method.
    return row < count();
}

bool VQUPlaylistCollectionCardController::cardTableViewPrepareCardRow(VQUCardTableView&, VQUCardRow& cardRow, long, long rowIndex,
                                                                      Row, Card) {
    // Preparing the load-more row is what triggers paging. With an unknown total and no load under
    // way it stays idle and requests nothing; during a load it only shows the loading state.
    if (auto* more = dynamic_cast<VQUMoreItemsCardRow*>(&cardRow)) {
        if (!totalPlaylists_ && !isLoadingMoreItems_) {
            more->setState(VQUMoreItemsCardRow::StateIdle);
            return true;
        }
        more->setState(VQUMoreItemsCardRow::StateLoading);
        if (isLoadingMoreItems_) return true;
        std::weak_ptr<VQUCardController> weak = weak_from_this();
        // Queued instead of called directly, so the request starts after the table has finished
        // preparing this row. The card may be gone by then, hence the weak pointer.
        platform::DispatchQueue::main()->async([weak] {
            if (auto self = std::static_pointer_cast<VQUPlaylistCollectionCardController>(weak.lock())) self->loadMorePlaylists();
        });
        return true;
    }
    auto* row = dynamic_cast<VQUPlaylistLargeTitleSubtitleLeftImageCardRow*>(&cardRow);
    if (!row || rowIndex < 0 || rowIndex >= count()) return true;
    const auto& playlist = playlists_[static_cast<std::size_t>(rowIndex)];
    if (!playlist) return true;
    if (auto label = row->titleLabel()) label->setText(playlist->name().value_or(""));
    if (auto label = row->subtitleLabel())
        label->setText(VQFLocalizedFormat::withCount(playlist->itemCount() == 1 ? "playlistCardSingleTrack"
                                                                                : "playerNumberOfItemsInPlaylistTitle",
                                                     playlist->itemCount()));
    const auto& imageView = row->imageView();
    if (!imageView) return true;
    auto placeholder = platform::Image::imageNamed(VQUPlaylistCardController::kFallbackArtworkImageName);
    // The placeholder goes in first, so a reused row does not keep the artwork of the playlist it
    // showed before. It also remains when the playlist has neither an image nor a URL.
    imageView->setImage(placeholder);
    imageView->setFallbackImage(placeholder);
    // A playlist of this class carries its artwork as an image, which is set directly; its URL is
    // not consulted even when it has no image. Other playlists load theirs by URL at the row's
    // image side.
    if (const auto* library = dynamic_cast<const VQDMusicAssetPlayerPlaylist*>(playlist.get())) {
        if (auto artwork = library->artworkImage()) imageView->setImage(artwork);
    } else if (auto url = playlist->artworkURLString()) {
        imageView->setImageURL(url, static_cast<long>(VQUPlaylistLargeTitleSubtitleLeftImageCardRow::kImageSide));
    }
    return true;
}

// Taps and logging.

bool VQUPlaylistCollectionCardController::cardTableViewDidSelectCardRowInSection(VQUCardTableView& table, long section,
                                                                                 long rowIndex, Row, Card card) {
    // Deselected before the bounds check, so the load-more row does not stay selected either.
    table.deselectCardRowAtIndexPath({section, rowIndex}, card, true);
    if (rowIndex < 0 || rowIndex >= count()) return true;
    // Logged before the check for an empty playlist, so taps that end in the alert are counted
    // too. The index has just been checked, as logPlaylistRow needs.
    logPlaylistRow("tap", rowIndex);
    const auto& playlist = playlists_[static_cast<std::size_t>(rowIndex)];
    const auto content = collectionContent();
    if (!playlist || playlist->itemCount() == 0 || !content || !content->playerType()) {
        VQUPlaylistCardController::presentAlertWithMessage(VQULocalizedString::playlistEmptyMessage());
        return true;
    }
    openPlaylist(playlist);
    return true;
}

// Needs a non-null playlist and content with a player type, both dereferenced unchecked; the
// selection method tests them before it calls.
void VQUPlaylistCollectionCardController::openPlaylist(const std::shared_ptr<VQDPlaylist>& playlist) {
    const auto content = collectionContent();
    // The page manager encodes parameter values itself: the URI goes in as it is.
    const platform::Dictionary parameters{
        {"music_source_id",
         platform::Value(VQDPlayerCoordinator::playerTypeStringFromPlayerType(*content->playerType()).value_or(""))},
        {"playlist_id", platform::Value(itemIDForPlaylist(*playlist))}};
    auto page = VQUPageManager::sharedPageManager()->pageViewControllerFromPageMapWithPageName(kDetailPageName, parameters);
    auto navigation = navigationController();
    if (!page || !navigation) return;
    if (auto cardPage = std::dynamic_pointer_cast<VQUPageViewController>(page)) {
        // The playlist object travels along with its ID when it is a player playlist; other kinds
        // reach the page by ID alone. Page data is set before the push, so it is in place when the
        // page appears.
        if (auto player = std::dynamic_pointer_cast<VQDPlayerPlaylist>(playlist))
            cardPage->setPageData(player, VQUPlaylistCardController::kPlaylistObjectKey);
        if (auto name = playlist->name()) cardPage->setPageData(*name, "page_title");
    }
    navigation->pushViewController(page, true);
}

bool VQUPlaylistCollectionCardController::cardTableViewWillDisplayCardRowInSection(VQUCardTableView&, long, long rowIndex, Row,
                                                                                   Card) {
    if (rowIndex < 0 || rowIndex >= count() || !playlists_[static_cast<std::size_t>(rowIndex)]) return true;
    const auto id = itemIDForPlaylist(*playlists_[static_cast<std::size_t>(rowIndex)]);
    // The base class decides from type, impression and ID whether this display is logged; taps
    // pass no such test. Playlists without a URI all share the empty ID here.
    if (shouldLogInternalRowItemForType("playlistRow", "display", id, true)) logPlaylistRow("display", rowIndex);
    return true;
}

// The row must be a valid index into playlists_, since it is not checked here; both callers do
// that first. A null playlist is allowed and is logged with an empty ID.
void VQUPlaylistCollectionCardController::logPlaylistRow(const std::string& impression, long row) {
    const auto& playlist = playlists_[static_cast<std::size_t>(row)];
    VQUUiEvent event;
    event.pageName = logGAEventPageName();
    event.uiElement = "playlistRow";
    event.impression = impression;
    event.itemIDType = "playlist";
    event.itemID = playlist ? itemIDForPlaylist(*playlist) : std::string();
    event.cardName = logGAEventCardName();
    const auto content = collectionContent();
    const auto& ad = content ? content->cardAd() : nullptr;
    event.campaignName = ad ? ad->campaignName().value_or("") : std::string();
    event.campaignID = ad ? ad->campaignId().value_or("") : std::string();
    // Without an ad the campaign fields are empty strings, and the ad's ID and position keep the
    // event's own defaults.
    if (ad) {
        event.adID = ad->adId();
        event.adPosition = ad->position();
    }
    event.useContext = useContext();
    event.positionOnPage = positionOnPage();
    event.positionInCard = row;
    event.layoutName = pageLayoutId();
    VQUUiEventRecorder::record(event);
}
