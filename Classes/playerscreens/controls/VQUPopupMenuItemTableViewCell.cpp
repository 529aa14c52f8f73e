/*
 * Creates a menu row's label and separator once, then places them and the optional left view by
 * hand whenever the row is laid out, using the margin that VQUPopupMenu defines.
 */
#include "Classes/playerscreens/controls/VQUPopupMenuItemTableViewCell.h"

#include "Classes/playerscreens/controls/VQUPopupMenu.h"

VQUPopupMenuItemTableViewCell::VQUPopupMenuItemTableViewCell(platform::TableViewCellStyle style, std::string reuseIdentifier)
    : platform::TableViewCell(style, std::move(reuseIdentifier)), lblMenuItemName_(std::make_shared<platform::Label>()),
      separatorLayer_(std::make_shared<platform::View>()) {
    contentView()->addSubview(lblMenuItemName_);
    separatorLayer_->setUserInteractionEnabled(false);
    contentView()->addSubview(separatorLayer_);
}

void VQUPopupMenuItemTableViewCell::setLeftAccessoryView(platform::ViewPtr view) {
    // The old view leaves first; a reused row would otherwise stack images. Null just clears the
    // place.
    if (leftAccessoryView_) leftAccessoryView_->removeFromSuperview();
    leftAccessoryView_ = std::move(view);
    if (leftAccessoryView_) contentView()->addSubview(leftAccessoryView_);
    setNeedsLayout();
}

void VQUPopupMenuItemTableViewCell::layoutSubviews() {
    platform::TableViewCell::layoutSubviews();
    const platform::Rect cell = bounds();
    double x = VQUPopupMenu::kItemMargin;
    if (leftAccessoryView_) {
        const platform::Size size = leftAccessoryView_->bounds().size;
        leftAccessoryView_->setFrame({x, (cell.height() - size.height) / 2, size.width, size.height});
        // Margin, image, margin: an image 30 points wide starts at 12 and puts the text at 54.
        // Without one the text starts at 12.
        x = VQUPopupMenu::kItemMargin * 2 + size.width;
    }
    if (!lblMenuItemName_->text().empty()) {
        lblMenuItemName_->sizeToFit();
        const platform::Size size = lblMenuItemName_->bounds().size;
        lblMenuItemName_->setFrame({x, (cell.height() - size.height) / 2, size.width, size.height});
    }
    // Covers the row's last point, 6 points in from both sides.
    separatorLayer_->setFrame({6, cell.height() - 1, cell.width() - 12, 1});
}
