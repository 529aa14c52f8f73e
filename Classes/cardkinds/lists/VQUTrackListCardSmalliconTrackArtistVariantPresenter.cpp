#include "Classes/cardkinds/lists/VQUTrackListCardSmalliconTrackArtistVariantPresenter.h"

#include "Classes/Model/PeravoTrack.h"

const VQUCardRowClass*
VQUTrackListCardSmalliconTrackArtistVariantPresenter::rowClassForItem(const std::shared_ptr<PeravoItem>& item) {
    if (std::dynamic_pointer_cast<PeravoTrack>(item)) return rowClassNamed(kTrackRowClassName);
    return VQUListCardPresenter::rowClassForItem(item);
}

double VQUTrackListCardSmalliconTrackArtistVariantPresenter::rowHeightForItem(const std::shared_ptr<PeravoItem>& item) {
    if (std::dynamic_pointer_cast<PeravoTrack>(item)) return rowClassNamed(kTrackRowClassName) ? 60.0 : 0.0;
    return VQUListCardPresenter::rowHeightForItem(item);
}
