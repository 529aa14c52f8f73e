/*
 * Serves strips whose list holds VQFItem elements instead of bare catalogue items. Inherited code
 * fills tiles, logs and handles taps through itemForIndex and adForIndex, so unwrapping the
 * element in those two is enough to make the rest work.
 */
#include "Classes/cardkinds/sidescrolling/VQUSideScrollingCollectionViewItemsPresenter.h"

#include "Classes/Model/PeravoAlbum.h"
#include "Classes/Model/PeravoArtist.h"
#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/VQFItem.h"

void VQUSideScrollingCollectionViewItemsPresenter::install() {
    registerPresenterClass(kClassName, [](const ContentPtr& content, const ControllerPtr& card, const ViewControllerPtr& page) {
        return std::make_shared<VQUSideScrollingCollectionViewItemsPresenter>(content, card, page);
    });
}

std::string VQUSideScrollingCollectionViewItemsPresenter::logEventBodyForIndex(long index) const {
    // A null item fails the three casts and gives the empty word, as does an item of another kind.
    const auto item = itemForIndex(index);
    if (std::dynamic_pointer_cast<PeravoTrack>(item)) return "customTrackRow";
    if (std::dynamic_pointer_cast<PeravoAlbum>(item)) return "customAlbumRow";
    if (std::dynamic_pointer_cast<PeravoArtist>(item)) return "customArtistRow";
    return "";
}

std::shared_ptr<VQFAdTracking> VQUSideScrollingCollectionViewItemsPresenter::adForIndex(long index) const {
    auto item = std::dynamic_pointer_cast<VQFItem>(objectAtIndex(index));
    // The ad belongs to the element, not to the catalogue item inside it, so this reads the
    // element rather than going through itemForIndex.
    return item ? item->ad() : nullptr;
}

// Only what an item element wraps: anything else in the list shows nothing.
std::shared_ptr<PeravoItem> VQUSideScrollingCollectionViewItemsPresenter::itemForIndex(long index) const {
    auto item = std::dynamic_pointer_cast<VQFItem>(objectAtIndex(index));
    return item ? item->peravoItem() : nullptr;
}
