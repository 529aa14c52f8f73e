/*
 * Puts a given header view into a black, unselectable row and stretches it over the content view
 * at each layout.
 */
#include "Classes/pages/VQHeaderInfoCell.h"

#include "platform/ui/Color.h"

using namespace platform;

const std::string& VQHeaderInfoCell::reuseIdentifier() {
    static const std::string identifier = "VQHeaderInfoCell";
    return identifier;
}

VQHeaderInfoCell::VQHeaderInfoCell(std::shared_ptr<InfoHeaderView> header)
    : TableViewCell(TableViewCellStyle::Value1, reuseIdentifier()), infoHeaderView_(std::move(header)) {
    // The header may be null; the row then stays plain black.
    if (infoHeaderView_) contentView()->addSubview(infoHeaderView_);
    setBackgroundColor(Color::blackColor());
    contentView()->setBackgroundColor(Color::blackColor());
    setSelectionStyle(TableViewCellSelectionStyle::None);
}

void VQHeaderInfoCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    // Done after the base layout, so that the content view's bounds are current.
    if (infoHeaderView_) infoHeaderView_->setFrame(contentView()->bounds());
}
