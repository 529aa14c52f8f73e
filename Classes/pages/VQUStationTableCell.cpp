/*
 * Shows a station in a featured-image row. setItem stores the item through the base, then fills
 * labels_ from it, and doSubviewLayout places the picture first because the texts start from its
 * right edge.
 */
#include "Classes/pages/VQUStationTableCell.h"

#include "Classes/Model/PeravoWebSite.h"

using namespace platform;

void VQUStationTableCell::setup() {
    // Called before the next line so that the value set here stands; labels_ draws the row's
    // texts.
    VQUFeaturedImageTableCell::setup();
    setIsLabelSupportedAtSetup(false);
}

// Null when there is no item or it is of another type, so callers test it.
std::shared_ptr<PeravoWebSite> VQUStationTableCell::station() const { return std::dynamic_pointer_cast<PeravoWebSite>(item()); }

std::optional<std::string> VQUStationTableCell::imageRequestURLString() const {
    auto shown = station();
    return shown ? shown->siteImageUrl() : std::nullopt;
}

void VQUStationTableCell::setItem(const std::shared_ptr<PeravoItem>& item) {
    if (item == this->item()) return;
    VQUFeaturedImageTableCell::setItem(item);
    auto shown = station();
    setBackgroundItemID(shown ? shown->itemId().value_or("") : "");
    // Must follow the base's setItem, as station() reads the stored item.
    labels_.show(*contentView(), shown.get());
    setNeedsSubviewLayout();
}

void VQUStationTableCell::doSubviewLayout() {
    VQUFeaturedImageTableCell::doSubviewLayout();
    const Rect content = contentView()->bounds();
    const double h = content.height();
    mainImageView()->setFrame({kImageInset, kImageInset, kImageSide, kImageSide});
    setIsDisclosureImageHidden(true);
    // The texts end inside the row, and a subtitle is laid out under the title rather than
    // left without a frame.
    const double x = mainImageView()->frame().maxX() + kImageInset;
    // At a width of 320, x is 9 + 65 + 9 = 83 and the width 320 - 83 - 9 = 228. The third argument
    // is 0 at a height of 83 and -5 at 93.
    labels_.layOut(x, content.width() - x - kImageInset, 41.5 - h * 0.5, h);
}

void VQUStationTableCell::handleCellWasPressed(VQUPeravoTableCell&) {
    if (auto shown = station()) VQUWebsiteTableCell::openSite(*shown, itemListHost().get());
}
