/*
 * Lists the album's tracks and decides whether their rows carry previews. The constructor fills
 * the list and looks for a track with a preview; if none has one, startCard() asks a media
 * representative about the device's copy of the album. When that finishes with songs,
 * previewsExist_ turns true through a reload, and prepareCardRow() passes the new mode to the
 * rows.
 */
#include "Classes/cardkinds/item/VQUAlbumTracksCardController.h"

#include "Classes/Model/AlbumMediaRepresentative.h"
#include "Classes/Model/PeravoAlbum.h"
#include "Classes/Model/PeravoItemList.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/VQDMediaCache.h"
#include "Classes/Model/VQFDataObjectList.h"
#include "Classes/cardkinds/item/VQFAlbumCardContentDataSource.h"
#include "Classes/cardkinds/item/VQUTrackWithPreviewCardRow.h"
#include "PlayerSDK/VQDPlaylistItem.h"
#include "library/VQFoundation/NSString+VQF.h"

VQUAlbumTracksCardController::VQUAlbumTracksCardController(std::shared_ptr<VQFCardContentDataSource> content)
    : VQUTableListCardController(std::move(content)) {
    // Called from this constructor because a virtual call made while the base is being constructed
    // would not reach this class's overrides.
    configure();
    const auto shown = album();
    const auto list = shown ? shown->tracks() : nullptr;
    setDataObjectList(list ? VQFDataObjectList::initWithPeravoItemList(list) : nullptr);
    // tracks() reads the card's items, so this loop has to come after setDataObjectList(). One
    // track with a preview is enough to switch all rows.
    for (const auto& item : tracks())
        if (auto track = std::dynamic_pointer_cast<PeravoTrack>(item); track && track->previewUrl()) previewsExist_ = true;
    if (list) VQDMediaCache::sharedInstance()->cacheItemUUIDsForPeravoItemList(*list);
}

VQUAlbumTracksCardController::~VQUAlbumTracksCardController() {
    // The representative is shared through an accessor and may outlive the card, so its link back
    // is cut here.
    if (mediaRepresentative_) mediaRepresentative_->setDelegate({});
}

std::shared_ptr<PeravoAlbum> VQUAlbumTracksCardController::album() const {
    auto content = std::dynamic_pointer_cast<VQFAlbumCardContentDataSource>(contentDataSource());
    return content ? std::dynamic_pointer_cast<PeravoAlbum>(content->album()) : nullptr;
}

std::vector<std::shared_ptr<PeravoItem>> VQUAlbumTracksCardController::tracks() const {
    std::vector<std::shared_ptr<PeravoItem>> out;
    for (const auto& item : items())
        if (auto catalogue = std::dynamic_pointer_cast<PeravoItem>(item)) out.push_back(std::move(catalogue));
    return out;
}

void VQUAlbumTracksCardController::configureListCardController(VQFTableListCardControllerConfiguration& configuration) {
    configuration.cardName = "albumTracks";
    configuration.cardRowClass = &cardRowClass<VQUTrackWithPreviewCardRow>();
    configuration.itemRowName = "trackList";
    configuration.rowHeight = static_cast<float>(VQUTrackWithPreviewCardRow::estimatedHeight());
    configuration.separatorStyle = 1;
    configuration.disableHeader = true;
}

void VQUAlbumTracksCardController::startCard() {
    VQUTableListCardController::startCard();
    const auto shown = album();
    if (previewsExist_ || !shown) return;
    mediaRepresentative_ = std::make_shared<AlbumMediaRepresentative>(shown, VQDMediaCache::sharedInstance());
    // shared_from_this() needs a shared pointer that already owns the card, which is why this
    // happens here and not in the constructor. The delegate is set before refresh(), so a state
    // change reported during that call is not missed.
    mediaRepresentative_->setDelegate(std::dynamic_pointer_cast<MediaRepresentativeDelegate>(shared_from_this()));
    mediaRepresentative_->refresh();
}

void VQUAlbumTracksCardController::mediaRepresentativeStateDidChangeTo(MediaRepresentative& representative, std::uint64_t state) {
    if (state != MediaRepresentative::kStateFinished) return;
    // Detached at the first finish, so later state changes no longer reach the card. An empty
    // result leaves the numbered text rows as they are, without a reload.
    representative.setDelegate({});
    auto* albumSongs = dynamic_cast<AlbumMediaRepresentative*>(&representative);
    if (!albumSongs || !albumSongs->mediaItems() || albumSongs->mediaItems()->empty()) return;
    std::weak_ptr<VQUCardController> weak = weak_from_this();
    // The block holds the card weakly: it neither keeps the card alive nor touches it once gone.
    // The flag changes inside the block, together with the data reload, rather than ahead of it.
    setNeedsReloadDataWithDataBlock([weak] {
        if (auto self = std::static_pointer_cast<VQUAlbumTracksCardController>(weak.lock())) self->previewsExist_ = true;
    });
}

std::vector<std::shared_ptr<VQDPlaylistItem>> VQUAlbumTracksCardController::playlistItems() {
    std::vector<std::shared_ptr<VQDPlaylistItem>> playlist;
    for (const auto& item : tracks()) playlist.push_back(VQDPlaylistItem::initWithItem(item));
    return playlist;
}

void VQUAlbumTracksCardController::prepareCardRow(VQUCardRow& row, long index,
                                                  const std::shared_ptr<platform::Archivable>& item) {
    auto* trackRow = dynamic_cast<VQUTrackWithPreviewCardRow*>(&row);
    auto track = std::dynamic_pointer_cast<PeravoTrack>(item);
    if (!trackRow || !track) return;
    // The last argument is the row's mode, 1 with previews and 0 without. It is the same for all
    // rows, even for a track that has no preview of its own.
    trackRow->updateWithTrack(track, index, tracks(), std::nullopt, previewsExist_ ? 1 : 0);
    trackRow->setCardName(logGAEventCardName());
}

void VQUAlbumTracksCardController::willDisplayRowAtIndex(long, const std::shared_ptr<platform::Archivable>& item) {
    auto track = std::dynamic_pointer_cast<PeravoTrack>(item);
    if (track && hasText_vqf(track->previewUrl())) logItemDisplayEvent("preview", std::string("track"), track->trackId());
}
