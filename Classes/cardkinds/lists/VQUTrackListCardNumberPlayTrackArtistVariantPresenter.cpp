#include "Classes/cardkinds/lists/VQUTrackListCardNumberPlayTrackArtistVariantPresenter.h"

#include "Classes/Model/PeravoTrack.h"
#include "Classes/cardkinds/lists/VQUListCardController.h"
#include "Classes/cardkinds/lists/VQUTopSongListPresenter.h"
#include "Classes/cardkinds/lists/VQUTrackRowUpdate.h"

VQUTrackListCardNumberPlayTrackArtistVariantPresenter::VQUTrackListCardNumberPlayTrackArtistVariantPresenter(
    std::weak_ptr<VQUListCardController> parent, bool showPlayButton)
    : VQUListCardPresenter(std::move(parent)), showPlayButton_(showPlayButton) {}

bool VQUTrackListCardNumberPlayTrackArtistVariantPresenter::anyItemHasPreview(const Items& items) {
    for (const auto& item : items)
        if (auto track = std::dynamic_pointer_cast<PeravoTrack>(item);
            track && track->previewUrl() && !track->previewUrl()->empty())
            return true;
    return false;
}

const VQUCardRowClass*
VQUTrackListCardNumberPlayTrackArtistVariantPresenter::rowClassForItem(const std::shared_ptr<PeravoItem>& item) {
    if (std::dynamic_pointer_cast<PeravoTrack>(item)) return rowClassNamed(VQUTopSongListPresenter::kTrackRowClassName);
    return VQUListCardPresenter::rowClassForItem(item);
}

double VQUTrackListCardNumberPlayTrackArtistVariantPresenter::rowHeightForItem(const std::shared_ptr<PeravoItem>& item) {
    if (std::dynamic_pointer_cast<PeravoTrack>(item)) {
        const auto* rowClass = rowClassNamed(VQUTopSongListPresenter::kTrackRowClassName);
        return rowClass ? rowClass->estimatedHeight : 0;
    }
    return VQUListCardPresenter::rowHeightForItem(item);
}

void VQUTrackListCardNumberPlayTrackArtistVariantPresenter::prepareRowWithItem(const std::shared_ptr<PeravoItem>& item,
                                                                               VQUCardRow& row, long section, long rowIndex) {
    auto track = std::dynamic_pointer_cast<PeravoTrack>(item);
    if (!track) return VQUListCardPresenter::prepareRowWithItem(item, row, section, rowIndex);
    auto parent = parentCardController();
    VQUTrackRowUpdate update;
    update.track = track;
    update.index = rowIndex;
    update.completePlaylist = completePlaylist();
    update.playlistName = playlistName();
    update.style = showPlayButton_ ? 1 : 0;
    update.controller = parent ? parent->presentingViewController() : nullptr;
    update.cardName = parent ? parent->logGAEventCardName() : std::nullopt;
    (void)VQUTrackRowUpdate::apply(row, update);
}
