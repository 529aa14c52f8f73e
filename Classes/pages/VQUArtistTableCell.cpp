/*
 * Shows an artist in a row: setting the item passes on the id, popularity and name, and asks for a
 * new layout. The layout lets the base class go first, then puts a round picture at the left and
 * the label level with its middle.
 */
#include "Classes/pages/VQUArtistTableCell.h"

#include "Classes/Model/PeravoArtist.h"

#include "platform/ui/BezierPath.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/ShapeLayer.h"

using namespace platform;

void VQUArtistTableCell::setupSubviews() {
    VQUFeaturedImageTableCell::setupSubviews();
    label()->setFont(Font::fontWithName("HelveticaNeue-Light", 16));
    label()->setTextColor(grey(204));
}

std::shared_ptr<PeravoArtist> VQUArtistTableCell::artist() const { return std::dynamic_pointer_cast<PeravoArtist>(item()); }

std::optional<std::string> VQUArtistTableCell::imageRequestURLString() const {
    auto shown = artist();
    return shown ? shown->primaryImage() : std::nullopt;
}

std::shared_ptr<ScalableImage> VQUArtistTableCell::defaultImage() const {
    static const auto image = ScalableImage::initWithCGImage(Image::imageNamed("ios7_no-artist-image-big-cardartist-big"));
    return image;
}

void VQUArtistTableCell::setItem(const std::shared_ptr<PeravoItem>& item) {
    // The same pointer is ignored, so an artist changed in place is not shown anew by this call.
    if (item == this->item()) return;
    VQUFeaturedImageTableCell::setItem(item);
    auto shown = artist();
    setBackgroundItemID(shown ? shown->itemId().value_or("") : "");
    setPopularity(shown ? unsigned(shown->popularity()) : 0);
    label()->setText(shown ? shown->name().value_or("") : "");
    // Makes the next layout run in full even though the row's size has not changed.
    setNeedsSubviewLayout();
}

void VQUArtistTableCell::applyCircleMask(View& view) {
    auto mask = std::make_shared<ShapeLayer>();
    // The oval is built from the bounds at the time of the call, so the mask has to be made again
    // after the view is resized.
    mask->setFrame(view.bounds());
    mask->setPath(BezierPath::pathWithOvalInRect(view.bounds()));
    mask->setFillColor(Color::whiteColor());
    view.setMaskLayer(std::move(mask));
}

void VQUArtistTableCell::doSubviewLayout() {
    VQUFeaturedImageTableCell::doSubviewLayout();
    const Rect content = contentView()->bounds();
    const auto& picture = mainImageView();
    // In a content view of 320 by 100 the picture's top is (100 - 65) / 2 = 17.5 and its right
    // edge 73; the label starts at 81 and is 320 - 73 - 16 = 231 wide.
    picture->setFrame({8, (content.height() - kImageSide) * 0.5, kImageSide, kImageSide});
    applyCircleMask(*picture);
    const Rect image = picture->frame();
    // The label keeps the height it already has; only its place and width are set here.
    const double height = label()->frame().height();
    label()->setFrame({image.maxX() + 8, image.midY() - height * 0.5, content.width() - image.maxX() - 16, height});
}

void VQUArtistTableCell::handleCellWasPressed(VQUPeravoTableCell&) { pushItemPage(); }
