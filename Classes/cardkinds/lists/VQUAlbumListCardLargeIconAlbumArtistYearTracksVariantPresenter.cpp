/*
 * Gives album items the fixed height held in height_ and leaves the height of any other item to
 * the parent presenter.
 */
#include "Classes/cardkinds/lists/VQUAlbumListCardLargeIconAlbumArtistYearTracksVariantPresenter.h"

#include "Classes/Model/PeravoAlbum.h"

double VQUAlbumListCardLargeIconAlbumArtistYearTracksVariantPresenter::rowHeightForItem(const std::shared_ptr<PeravoItem>& item) {
    if (std::dynamic_pointer_cast<PeravoAlbum>(item)) return height_;
    return VQUAlbumListCardIconAlbumArtistYearTracksVariantPresenter::rowHeightForItem(item);
}
