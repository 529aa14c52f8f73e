/*
 * Shows one artwork image as a square centred in a clear, unselectable table row, laid out again
 * whenever the side changes.
 */
#include "Classes/cardkinds/pages/VQUArtworkTableViewCell.h"

VQUArtworkTableViewCell::VQUArtworkTableViewCell(std::string reuseIdentifier)
    : TableViewCell(platform::TableViewCellStyle::Default, std::move(reuseIdentifier)),
      artworkImageView_(std::make_shared<VQUTransitionImageView>(platform::Rect{0, 0, 10, 10})) {
    setBackgroundColor(platform::Color::clearColor());
    setSelectionStyle(platform::TableViewCellSelectionStyle::None);
    artworkImageView_->setResizeAndAlignImage(true);
    contentView()->addSubview(artworkImageView_);
}

void VQUArtworkTableViewCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const platform::Rect content = contentView()->bounds();
    const auto w = double(imageWidth_);
    // In a 320 by 100 row a side of 80 gives the frame 120, 10, 80, 80.
    artworkImageView_->setFrame({(content.width() - w) * 0.5, (content.height() - w) * 0.5, w, w});
}
