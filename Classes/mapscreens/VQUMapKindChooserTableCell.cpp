/*
 * Centres a label in a row of the list and hangs an optional indicator view off its left side. New
 * text, a new font or another indicator each ask for a layout, which measures the label first
 * because the indicator's place depends on it.
 */
#include "Classes/mapscreens/VQUMapKindChooserTableCell.h"

#include "platform/ui/Color.h"
#include "platform/ui/Label.h"

#include <cmath>

std::shared_ptr<VQUMapKindChooserTableCell> VQUMapKindChooserTableCell::make(const std::string& reuseIdentifier) {
    auto cell = std::make_shared<VQUMapKindChooserTableCell>(reuseIdentifier);
    cell->contentView()->addSubview(cell->listTextLabel_);
    return cell;
}

VQUMapKindChooserTableCell::VQUMapKindChooserTableCell(const std::string& reuseIdentifier)
    : platform::TableViewCell(platform::TableViewCellStyle::Default, reuseIdentifier) {
    listTextLabel_ = std::make_shared<platform::Label>();
    listTextLabel_->setTextAlignment(platform::TextAlignment::Center);
    listTextLabel_->setBackgroundColor(platform::Color::clearColor());
    const auto relayout = [this] { setNeedsLayout(); };
    listTextLabel_->setTextDidChangeHandler(relayout);
    listTextLabel_->setFontDidChangeHandler(relayout);
}

// The handlers hold a bare `this`, so they are cleared in case the label is kept elsewhere after
// the cell is gone.
VQUMapKindChooserTableCell::~VQUMapKindChooserTableCell() {
    listTextLabel_->setTextDidChangeHandler({});
    listTextLabel_->setFontDidChangeHandler({});
}

void VQUMapKindChooserTableCell::setSelectionIndicatorView(platform::ViewPtr view) {
    // The old view leaves before the pointer is replaced, or it would stay in the cell. Null just
    // removes it.
    if (selectionIndicatorView_) selectionIndicatorView_->removeFromSuperview();
    selectionIndicatorView_ = std::move(view);
    if (selectionIndicatorView_) contentView()->addSubview(selectionIndicatorView_);
    setNeedsLayout();
}

void VQUMapKindChooserTableCell::layoutSubviews() {
    platform::TableViewCell::layoutSubviews();
    const platform::Size cell = bounds().size;
    listTextLabel_->sizeToFit();
    const platform::Size label = listTextLabel_->frame().size;
    // The indicator does not count in the centring, so marked and plain titles line up. In a cell
    // 320 wide, a label of 100 starts at 110.
    const double x = std::floor((cell.width - label.width) * 0.5);
    listTextLabel_->setFrame({x, std::floor((cell.height - label.height) * 0.5), label.width, label.height});
    if (!selectionIndicatorView_) return;
    // The indicator keeps its own size, so it has to arrive with one set. Its right edge ends
    // kIndicatorGap before the label.
    const platform::Size indicator = selectionIndicatorView_->frame().size;
    selectionIndicatorView_->setFrame({x - kIndicatorGap - indicator.width, std::floor((cell.height - indicator.height) * 0.5),
                                       indicator.width, indicator.height});
}
