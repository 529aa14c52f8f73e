/*
 * Gives album items the fixed height kept in the header's row height field and leaves any other
 * item to the parent presenter.
 */
#include "Classes/cardkinds/lists/VQUAlbumListCardSmallIconAlbumArtistYearTracksVariantPresenter.h"

#include "Classes/Model/PeravoAlbum.h"

double VQUAlbumListCardSmallIconAlbumArtistYearTracksVariantPresenter::rowHeightForItem(const std::shared_ptr<PeravoItem>& item) {
    if (std::dynamic_pointer_cast<PeravoAlbum>(item)) return kAlbumSmallIconPresenterRowHeight;
    return VQUAlbumListCardIconAlbumArtistYearTracksVariantPresenter::rowHeightForItem(item);
}
