/*
 * Fills a row with the localized "View User" text and the photo of a recording's user, or a
 * bundled picture when there is no photo address.
 */
#include "Classes/pages/VQUUserImageTextTableCell.h"

#include "Classes/Model/PeravoRecording.h"
#include "Classes/ui/VQULocalizedString.h"

std::shared_ptr<ScalableImage> VQUUserImageTextTableCell::defaultImage() const {
    // Loaded at the first call; every row of this kind then shares it.
    static const auto image = ScalableImage::initWithCGImage(platform::Image::imageNamed("ios7_no_user_image_dark"));
    return image;
}

void VQUUserImageTextTableCell::setRecording(const PeravoRecording& recording) {
    setText(VQULocalizedString::localizedStringForKey("View User"), recording.userPhotoUrl());
    // Without an address nothing is fetched: the empty picture shows.
    if (!imageRequestURLString()) setCellImageToDefault();
    setIsDisclosureImageHidden(false);
}
