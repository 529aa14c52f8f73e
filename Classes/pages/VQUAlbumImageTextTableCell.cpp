/*
 * Gives a track's row its text and picture address, choosing the album's cover before the artist's
 * picture, with a default image and a visible disclosure arrow.
 */
#include "Classes/pages/VQUAlbumImageTextTableCell.h"

#include "Classes/Model/PeravoTrack.h"
#include "Classes/ui/VQULocalizedString.h"

std::shared_ptr<ScalableImage> VQUAlbumImageTextTableCell::defaultImage() const {
    // Loaded on first use and shared by all rows of this class.
    static const auto image = ScalableImage::initWithCGImage(platform::Image::imageNamed("ios7_no_album_art_dark_row"));
    return image;
}

void VQUAlbumImageTextTableCell::setTrack(const PeravoTrack& track) {
    const auto& album = track.albumImageUrl();
    setText(VQULocalizedString::localizedStringForKey("View Song"), album && !album->empty() ? album : track.artistImageUrl());
    // Without an address nothing is fetched: the empty picture shows.
    if (!imageRequestURLString()) setCellImageToDefault();
    setIsDisclosureImageHidden(false);
}
