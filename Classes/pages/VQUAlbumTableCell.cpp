/*
 * Shows an album in a row: setting the item fills three labels and the popularity, and the layout
 * then places them beside the cover. The cover's frame is set first, because the labels' left edge
 * and width are both taken from it. Label heights are measured from the text at that width, so the
 * block can be centred in the row.
 */
#include "Classes/pages/VQUAlbumTableCell.h"

#include "Classes/Model/PeravoAlbum.h"

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"

#include <algorithm>

using namespace platform;

namespace {

std::shared_ptr<Label> albumRowSmallLabel() {
    auto label = std::make_shared<Label>();
    label->setFont(Font::fontWithName("HelveticaNeue-Light", 12));
    label->setTextColor(VQUDarkTableCell::grey(153));
    label->setBackgroundColor(Color::clearColor());
    label->setAutoresizingMask(AutoresizingFlexibleWidth);
    return label;
}

} // namespace

void VQUAlbumTableCell::setupSubviews() {
    VQUPeravoTableCell::setupSubviews();
    label()->setFont(Font::fontWithName("HelveticaNeue-Light", 16));
    label()->setTextColor(grey(204));
    // Zero means no limit on lines, so a long name wraps and heightForLabel measures all of it.
    label()->setNumberOfLines(0);
    artistLabel_ = albumRowSmallLabel();
    contentView()->addSubview(artistLabel_);
    dateLabel_ = albumRowSmallLabel();
    contentView()->addSubview(dateLabel_);
    mainImageView()->setContentMode(ContentMode::ScaleAspectFit);
}

// Null when the row has no item or its item is not an album; the callers below handle both.
std::shared_ptr<PeravoAlbum> VQUAlbumTableCell::album() const { return std::dynamic_pointer_cast<PeravoAlbum>(item()); }

std::shared_ptr<ScalableImage> VQUAlbumTableCell::defaultImage() const {
    static const auto image = ScalableImage::initWithCGImage(Image::imageNamed("ios7_no-album-art-cardalbum"));
    return image;
}

std::optional<std::string> VQUAlbumTableCell::imageRequestURLString() const {
    auto shown = album();
    if (!shown) return std::nullopt;
    // An empty address counts as no cover, so the artist's picture is used then too.
    if (shown->albumImageUrl() && !shown->albumImageUrl()->empty()) return shown->albumImageUrl();
    return shown->artistImageUrl();
}

void VQUAlbumTableCell::setItem(const std::shared_ptr<PeravoItem>& item) {
    // Compares pointers, so changes made inside the same album object do not reach the labels
    // through this call.
    if (item == this->item()) return;
    VQUPeravoTableCell::setItem(item);
    auto shown = album();
    label()->setText(shown ? shown->name().value_or("") : "");
    dateLabel_->setText(shown ? shown->releaseDate().value_or("") : "");
    artistLabel_->setText(shown ? shown->artistName().value_or("") : "");
    setPopularity(shown ? unsigned(shown->popularity()) : 0);
}

// In a content view 320 wide and 83 high the cover ends at 8 + 67 = 75, leaving 320 - 16 - 75 =
// 229: 8 points before the labels and 8 after.
double VQUAlbumTableCell::maxLabelWidth() { return contentView()->bounds().width() - 16 - mainImageView()->frame().maxX(); }

double VQUAlbumTableCell::heightForLabel(const Label& label) {
    if (label.text().empty()) return 0;
    const Rect fitted = label.textRectForBounds({0, 0, maxLabelWidth(), kMaxLabelHeight}, label.numberOfLines());
    return std::min(kMaxLabelHeight, fitted.height());
}

void VQUAlbumTableCell::doSubviewLayout() {
    VQUPeravoTableCell::doSubviewLayout();
    const double h = contentView()->bounds().height();
    // A square with 8 points around it. It must be in place before handleSubviewLayout, which
    // reads its right edge.
    mainImageView()->setFrame({8, 8, h - 16, h - 16});
    // Replaces the fitting mode from setupSubviews. A filling picture can extend past the square,
    // hence the clipping.
    mainImageView()->setContentMode(ContentMode::ScaleAspectFill);
    mainImageView()->setClipsToBounds(true);
    handleSubviewLayout();
}

void VQUAlbumTableCell::handleSubviewLayout() {
    const double h = contentView()->bounds().height();
    const double x = mainImageView()->frame().maxX() + 8;
    const double width = maxLabelWidth();
    const double nameHeight = heightForLabel(*label());
    const double artistHeight = heightForLabel(*artistLabel_);
    const double dateHeight = heightForLabel(*dateLabel_);
    // With a height of 83, a name of 20 and an artist of 15, 48 is free and the block starts at
    // 24. A date of 15 moves the start up to (48 - 15) / 2 = 16.5.
    const double free = h - (nameHeight + artistHeight);
    // Name, artist and (when there is one) date are centred as one block.
    const double y = dateLabel_->text().empty() ? free * 0.5 : (free - dateHeight) * 0.5;
    label()->setFrame({x, y, width, nameHeight});
    artistLabel_->setFrame({x, y + nameHeight, width, artistHeight});
    dateLabel_->setFrame({x, y + nameHeight + artistHeight, width, dateHeight});
}

void VQUAlbumTableCell::handleCellWasPressed(VQUPeravoTableCell&) { pushItemPage(); }
