/*
 * Feeds a list card with an artist's tracks and decides, for the card as a whole, whether its rows
 * offer a preview. The constructor picks the track list, from the card's own content or else from
 * the page's shared objects, and sets previewsExist_ if a track has a preview URL. startCard then
 * looks for the artist's songs in the device library; if some are found, the flag is set with a
 * reload, and prepareCardRow passes the new value to the rows.
 */
#include "Classes/cardkinds/item/VQUArtistTopSongsCardController.h"

#include "Classes/Model/ArtistMediaRepresentative.h"
#include "Classes/Model/PeravoArtist.h"
#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/VQDMediaCache.h"
#include "Classes/Model/VQFDataObjectList.h"
#include "Classes/cardkinds/item/VQFArtistTopSongsCardContentDataSource.h"
#include "Classes/cardkinds/item/VQUTrackWithPreviewCardRow.h"
#include "PlayerSDK/VQDPlaylistItem.h"

namespace {

constexpr std::uint32_t kDefaultTopSongs = 3;

bool hasPreview(const PeravoTrack& track) { return track.previewUrl() && !track.previewUrl()->empty(); }

// Keeps the order and drops entries that are not a PeravoItem, so the result can be shorter than
// items.
std::vector<std::shared_ptr<PeravoItem>> catalogueItems(const VQUTableListCardController::Items& items) {
    std::vector<std::shared_ptr<PeravoItem>> out;
    for (const auto& item : items)
        if (auto catalogue = std::dynamic_pointer_cast<PeravoItem>(item)) out.push_back(catalogue);
    return out;
}

} // namespace

VQUArtistTopSongsCardController::VQUArtistTopSongsCardController(std::shared_ptr<VQFCardContentDataSource> content)
    : VQUTableListCardController(std::move(content)) {
    configure();
    auto top = topSongsContent();
    std::shared_ptr<VQFDataObjectList> list = top ? top->tracks() : nullptr;
    // Reached when the content is of another kind or has no track list; a list of its own that is
    // empty but not null still wins over the page's.
    if (!list && contentDataSource()) {
        // The page's own list of the artist's songs, when it holds tracks.
        const VQFPageObject shared = contentDataSource()->sharedObjectForKey(kSharedTopSongsKey);
        // The pointer form of any_cast gives null for an absent or differently typed object, where
        // the value form would throw. The result points into shared, so the list is copied out
        // while shared is alive.
        if (const auto* pageList = std::any_cast<std::shared_ptr<VQFDataObjectList>>(&shared);
            pageList && *pageList && (*pageList)->dataType() == VQFDataObjectDataTypeTracks)
            list = *pageList;
    }
    // The list may still be null here. It is set before the loop below, which reads the tracks
    // back through items().
    setDataObjectList(list);
    // One track is enough: if only the second of three has a preview URL, all three rows are
    // prepared with 1.
    for (const auto& item : items())
        if (auto track = std::dynamic_pointer_cast<PeravoTrack>(item); track && hasPreview(*track)) previewsExist_ = true;
    // Only tracks from the card's own content are handed to the media cache; a list taken from the
    // page is not.
    if (top && top->tracks()) {
        std::vector<std::shared_ptr<PeravoItem>> tracks;
        for (const auto& item : catalogueItems(items())) tracks.push_back(item);
        VQDMediaCache::sharedInstance()->cacheItemUUIDsForPeravoItemList(*PeravoItemList::initWithArray(std::move(tracks)));
    }
}

std::shared_ptr<VQFArtistTopSongsCardContentDataSource> VQUArtistTopSongsCardController::topSongsContent() const {
    return std::dynamic_pointer_cast<VQFArtistTopSongsCardContentDataSource>(contentDataSource());
}

// An unsigned cap: 0 shows every track.
std::uint32_t VQUArtistTopSongsCardController::itemToDisplay() const {
    const auto top = topSongsContent();
    // -1 means that no number was given, so it becomes 3, as does content of another kind; 5 stays
    // 5 and 0 stays 0.
    const std::int64_t wanted = top ? top->numberOfItemsToDisplay() : -1;
    return wanted == -1 ? kDefaultTopSongs : static_cast<std::uint32_t>(wanted);
}

void VQUArtistTopSongsCardController::configureListCardController(VQFTableListCardControllerConfiguration& configuration) {
    configuration.cardName = "artistTopSongs";
    configuration.cardRowClass = &cardRowClass<VQUTrackWithPreviewCardRow>();
    configuration.titleRowName = "topSongsTitle";
    configuration.itemRowName = "topSongsTrack";
    configuration.rowHeight = static_cast<float>(VQUTrackWithPreviewCardRow::estimatedHeight());
    configuration.separatorStyle = 1;
    configuration.maximumVisibleItems = itemToDisplay();
    configuration.fullListPageManagerPageName = "top_track_list_page";
    const auto& content = contentDataSource();
    auto artist = content ? content->artistInContext(nullptr) : nullptr;
    // Without an artist id the parameter is left out of the page's parameters rather than sent
    // empty.
    if (artist && artist->itemId())
        configuration.fullListPageManagerPageParameters["artist_id"] = platform::Value(*artist->itemId());
}

void VQUArtistTopSongsCardController::startCard() {
    VQUTableListCardController::startCard();
    const auto& content = contentDataSource();
    auto artist = std::dynamic_pointer_cast<PeravoArtist>(content ? content->artistInContext(nullptr) : nullptr);
    if (!artist) return;
    mediaRepresentative_ = std::make_shared<ArtistMediaRepresentative>(artist, VQDMediaCache::sharedInstance());
    // The delegate is set before refresh, so a state change reported during that call is heard.
    // shared_from_this works only once a shared_ptr owns the card, so this can't move into the
    // constructor.
    mediaRepresentative_->setDelegate(std::dynamic_pointer_cast<MediaRepresentativeDelegate>(shared_from_this()));
    mediaRepresentative_->refresh();
}

void VQUArtistTopSongsCardController::mediaRepresentativeStateDidChangeTo(MediaRepresentative& representative,
                                                                          std::uint64_t state) {
    // Other states are passed over and keep the delegate; the finished state detaches it, so the
    // result is handled once.
    if (state != MediaRepresentative::kStateFinished) return;
    representative.setDelegate({});
    auto* artistSongs = dynamic_cast<ArtistMediaRepresentative*>(&representative);
    // With no songs found, previewsExist_ keeps the value the constructor gave it and the card is
    // not reloaded.
    if (!artistSongs || artistSongs->mediaItems().empty()) return;
    std::weak_ptr<VQUArtistTopSongsCardController> weakSelf =
        std::static_pointer_cast<VQUArtistTopSongsCardController>(shared_from_this());
    // The flag changes inside the reload's data block, so it goes together with the rows being
    // prepared again. The weak pointer lets the block do nothing if the card is gone by then.
    setNeedsReloadDataWithDataBlock([weakSelf] {
        if (auto self = weakSelf.lock()) self->previewsExist_ = true;
    });
}

std::vector<std::shared_ptr<VQDPlaylistItem>> VQUArtistTopSongsCardController::playlistItems() {
    std::vector<std::shared_ptr<VQDPlaylistItem>> playlist;
    for (const auto& item : catalogueItems(items())) playlist.push_back(VQDPlaylistItem::initWithItem(item));
    return playlist;
}

void VQUArtistTopSongsCardController::prepareCardRow(VQUCardRow& row, long index,
                                                     const std::shared_ptr<platform::Archivable>& item) {
    auto* trackRow = dynamic_cast<VQUTrackWithPreviewCardRow*>(&row);
    auto track = std::dynamic_pointer_cast<PeravoTrack>(item);
    if (!trackRow || !track) return;
    const auto& content = contentDataSource();
    // The last argument is the card's flag, not the track's own state, so a track without a
    // preview URL also gets 1 once previewsExist_ is set.
    trackRow->updateWithTrack(track, index, catalogueItems(items()), content ? content->title() : std::nullopt,
                              previewsExist_ ? 1 : 0);
    trackRow->setCardName(logGAEventCardName());
}

void VQUArtistTopSongsCardController::willDisplayRowAtIndex(long, const std::shared_ptr<platform::Archivable>& item) {
    auto track = std::dynamic_pointer_cast<PeravoTrack>(item);
    // Tests the track's own preview URL, so a row that got 1 only through previewsExist_ is not
    // logged. shouldLogEventDisplay comes last and is not asked about such tracks.
    if (!track || !hasPreview(*track) || !shouldLogEventDisplay("Log_GAEvent_UiEvent", track->trackId())) return;
    logItemDisplayEvent("topSongsTrack", std::string("track"), track->trackId());
}
