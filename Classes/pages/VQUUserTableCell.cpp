/*
 * Shows a user as a picture with the name beside it: setItem() sets the name and the disclosure
 * mark, imageRequestURLString() gives the address of the picture, and both read the current item
 * through user().
 */
#include "Classes/pages/VQUUserTableCell.h"

#include "Classes/Model/PeravoUser.h"

#include <cmath>

using namespace platform;

// Null without an item or for an item of another kind, so callers must check.
std::shared_ptr<PeravoUser> VQUUserTableCell::user() const { return std::dynamic_pointer_cast<PeravoUser>(item()); }

std::shared_ptr<ScalableImage> VQUUserTableCell::defaultImage() const {
    static const auto image = ScalableImage::initWithCGImage(Image::imageNamed("ios7_no_user_image_dark"));
    return image;
}

std::optional<std::string> VQUUserTableCell::imageRequestURLString() const {
    auto shown = user();
    return shown ? shown->primaryImage() : std::nullopt;
}

void VQUUserTableCell::setItem(const std::shared_ptr<PeravoItem>& item) {
    // The same object is skipped, so changes made inside it don't reach the row this way.
    if (item == this->item()) return;
    VQUPeravoTableCell::setItem(item);
    auto shown = user();
    label()->setText(shown ? shown->username().value_or("") : "");
    setIsDisclosureImageHidden(!shown || !shown->primaryImage() || shown->primaryImage()->empty());
}

void VQUUserTableCell::doSubviewLayout() {
    VQUPeravoTableCell::doSubviewLayout();
    const Rect content = contentView()->bounds();
    const auto& picture = mainImageView();
    picture->setFrame(picture->frame().insetBy(kImageInset, kImageInset));
    picture->setContentMode(ContentMode::ScaleAspectFit);
    const double x = picture->frame().maxX() + kImageInset;
    const double height = label()->frame().height();
    // The name is centred vertically: content 60 high and a label 21 high give floor(19.5) = 19.
    label()->setFrame({x, std::floor((content.height() - height) * 0.5), content.width() - x - kImageInset, height});
}
