/*
 * Hosts one card row in a table cell and draws the slice of the card around it. The appearance
 * descriptor and the cell's position in the card drive everything: the background view draws the
 * card, the highlight view shapes the selection, and internalContentRect places the row inside
 * strokes, gaps and corners. Setters store the new value, refresh the background and request
 * layout, and layoutSubviews then gives the row its final frame. Two functions at the end compute
 * height and width from a descriptor alone, without a cell's state.
 */
#include "Classes/cards/VQUCardTableCell.h"

#include "Classes/cards/VQFSharedResourceManager.h"
#include "Classes/cards/VQUCardTableCellBackgroundView.h"
#include "Classes/cards/VQUCardTableCellHighlightView.h"
#include "platform/foundation/SharedInstance.h"

#include <cmath>

using platform::EdgeInsets;
using platform::Rect;

std::shared_ptr<VQFSharedResourceManager> VQUCardTableCell::sharedBackgroundImageManager() {
    return platform::SharedInstance<VQFSharedResourceManager>::get();
}

// Cells must be finished here: the setters and highlight code use both views without a null check.
std::shared_ptr<VQUCardTableCell> VQUCardTableCell::initWithStyle(platform::TableViewCellStyle style,
                                                                  std::string reuseIdentifier) {
    sharedBackgroundImageManager();
    auto cell = std::make_shared<VQUCardTableCell>(Private{}, style, std::move(reuseIdentifier));
    cell->highlightView_ = std::make_shared<VQUCardTableCellHighlightView>(Rect(0, 0, 20, 20));
    cell->setSelectedBackgroundView(cell->highlightView_);
    // The background view takes a shared pointer to the cell, which does not exist yet while the
    // constructor runs, so this step has to follow make_shared.
    cell->cardCellBackgroundView_ = VQUCardTableCellBackgroundView::initWithCardTableCell(cell);
    cell->setBackgroundView(cell->cardCellBackgroundView_);
    cell->contentView();
    return cell;
}

VQUCardTableCell::VQUCardTableCell(Private, platform::TableViewCellStyle style, std::string reuseIdentifier)
    : TableViewCell(style, std::move(reuseIdentifier)) {
    setBackgroundColor(platform::Color::clearColor());
}

// Null just removes the current row. The old row leaves the view tree before the new one enters,
// so a reused cell never shows two.
void VQUCardTableCell::setCardRow(std::shared_ptr<VQUCardRow> row) {
    if (cardRow_) cardRow_->removeFromSuperview();
    cardRow_ = std::move(row);
    if (!cardRow_) return;
    const auto& content = contentView();
    // A provisional frame; the layout requested below replaces it with internalContentRect.
    cardRow_->setFrame(content->bounds());
    cardRow_->setAutoresizingMask(platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight);
    content->addSubview(cardRow_);
    setNeedsLayout();
}

void VQUCardTableCell::setCardAppearanceDescriptor(VQUCardAppearanceDescriptorPtr descriptor,
                                                   VQUCardTableCellAppearanceOverridePtr override) {
    if (descriptor != cardAppearanceDescriptor_ || override != appearanceOverride_) {
        cardAppearanceDescriptor_ = std::move(descriptor);
        appearanceOverride_ = std::move(override);
    }
    // Runs even when both pointers are unchanged, so values altered inside the same descriptor
    // still reach the background.
    cardCellBackgroundView_->setBackgroundColor(cardAppearanceDescriptor_ ? cardAppearanceDescriptor_->outsideBackgroundColor()
                                                                          : nullptr);
    cardCellBackgroundView_->updateBackgroundImageHasMetricChange(true);
    setNeedsLayout();
}

void VQUCardTableCell::setCardCellPosition(unsigned long position) {
    // Position decides the row's insets and the card slice drawn, so an unchanged one needs no new
    // image or layout.
    if (position == cardCellPosition_) return;
    cardCellPosition_ = position;
    cardCellBackgroundView_->updateBackgroundImageHasMetricChange(false);
    // The image's frame and the row's place follow at the next layout pass, so a reused cell
    // never keeps the frames of its old position.
    cardCellBackgroundView_->setNeedsLayout();
    setNeedsLayout();
}

unsigned long VQUCardTableCell::cardCellSeparatorStyle() const { return cardCellBackgroundView_->cardCellSeparatorStyle(); }
void VQUCardTableCell::setCardCellSeparatorStyle(unsigned long style) {
    cardCellBackgroundView_->setCardCellSeparatorStyle(style);
}
EdgeInsets VQUCardTableCell::cardCellSeparatorInset() const { return cardCellBackgroundView_->cardCellSeparatorInset(); }
void VQUCardTableCell::setCardCellSeparatorInset(EdgeInsets inset) { cardCellBackgroundView_->setCardCellSeparatorInset(inset); }
platform::ColorPtr VQUCardTableCell::cardCellSeparatorColor() const { return cardCellBackgroundView_->cardCellSeparatorColor(); }
void VQUCardTableCell::setCardCellSeparatorColor(platform::ColorPtr color) {
    cardCellBackgroundView_->setCardCellSeparatorColor(std::move(color));
}

// Brings the highlight up to date with the current descriptor and position just before it can
// show. Without a descriptor it keeps its earlier look.
void VQUCardTableCell::configureHighlightView() {
    const auto& d = cardAppearanceDescriptor_;
    if (!d) return;
    // A colour that cannot be darkened leaves the previous highlight colour in place.
    if (d->selectionStyle() == 1)
        if (auto darker = colorByDarkeningColor(d->backgroundColor())) highlightView_->setHighlightColor(darker);
    const double r = d->effectiveCornerRadius(), s = d->strokeWidth();
    // A stroke of 1 or more tightens the radius to fit inside it: radius 8 gives 6 with stroke 1,
    // but stays 8 with stroke 0.5.
    highlightView_->setCornerRadius(r == 0 ? 0 : s >= 1 ? 0.75 * r : r);
    highlightView_->setInsetEdgesForColorRect(internalHighlightedBackgroundContentInsets());
    highlightView_->setPosition(cardCellPosition_);
    highlightView_->setIgnoresLeadingCorners(d->ignoresLeadingCorners());
}

// The highlight is configured and the row told before the base class changes its own state.
void VQUCardTableCell::setSelected(bool selected, bool animated) {
    configureHighlightView();
    if (cardRow_) cardRow_->setRowSelected(selected, animated);
    TableViewCell::setSelected(selected, animated);
}

void VQUCardTableCell::setHighlighted(bool highlighted, bool animated) {
    // A touch shows the selected background before any selection: it needs the card's shape too.
    configureHighlightView();
    if (cardRow_) cardRow_->setRowHighlighted(highlighted, animated);
    TableViewCell::setHighlighted(highlighted, animated);
}

// Keeps the highlight inside the card's outline. Left gap 10 and stroke 1 give a left inset of 11;
// top and bottom insets appear just on the cells that carry those edges.
EdgeInsets VQUCardTableCell::internalHighlightedBackgroundContentInsets() const {
    const auto& d = cardAppearanceDescriptor_;
    if (!d) return {};
    const double s = d->strokeWidth();
    EdgeInsets insets{0, d->gapFromLeftEdge() + s, 0, d->gapFromRightEdge() + s};
    if (cardCellPosition_ == VQUCardCellPositionTop && !d->ignoresLeadingCorners()) insets.top = s;
    if (cardCellPosition_ == VQUCardCellPositionBottom) insets.bottom = s;
    return insets;
}

// The row's frame in the cell, or the full bounds without a descriptor. For a top cell 50 high
// with separator 1, stroke 1 and radius 5, y is 1 + 1 + ceil(2.5) = 5 and the height 45.
Rect VQUCardTableCell::internalContentRect() const {
    const Rect b = bounds();
    const auto& d = cardAppearanceDescriptor_;
    if (!d) return b;
    const double s = d->strokeWidth(), r = d->effectiveCornerRadius(), t = separatorHeight(), H = b.height();
    const double x = d->gapFromLeftEdge() + s;
    const double width = b.width() - 2 * s - d->gapFromLeftEdge() - d->gapFromRightEdge();
    double y = 0, height = H;
    switch (cardCellPosition_) {
    case VQUCardCellPositionTop:
        y = d->ignoresLeadingCorners() ? t : t + s + double(std::ceil(float(r) / 2.0f));
        height = H - y;
        break;
    case VQUCardCellPositionMiddle:
        y = t;
        height = H - t;
        break;
    case VQUCardCellPositionBottom:
        y = t;
        height = H - s - t;
        break;
    case VQUCardCellPositionSingle:
        y = s;
        height = H - 2 * s;
        break;
    // Any other position keeps the full height but still gets the horizontal insets.
    default: break;
    }
    return {x, y, width, height};
}

void VQUCardTableCell::setFrame(const Rect& frame) {
    const platform::Size old = bounds().size;
    TableViewCell::setFrame(frame);
    // A move without a size change leaves the children alone, since their frames depend on the
    // size and not on the origin.
    if (bounds().size == old) return;
    if (cardRow_) cardRow_->setFrame(internalContentRect());
    cardCellBackgroundView_->setFrame(contentView()->bounds());
}

void VQUCardTableCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    // Comes after the base pass so that this frame wins over whatever autoresizing gave the row.
    if (cardRow_) cardRow_->setFrame(internalContentRect());
}

// Halves each component and makes the result opaque, so 0.8 becomes 0.4 whatever the alpha was.
// Null for no colour or one that gives no RGB components, which callers must check.
platform::ColorPtr VQUCardTableCell::colorByDarkeningColor(const platform::ColorPtr& color) {
    double r, g, b, a;
    if (!color || !color->getRed(&r, &g, &b, &a)) return nullptr;
    return platform::Color::colorWithRed(r / 2, g / 2, b / 2, 1);
}

// Adds to the content height c what the card's edges take. With c 44, a single-line separator and
// stroke 1, a middle cell needs 45 and a top cell 46, or 45 if leading corners are ignored.
double VQUCardTableCell::requiredHeightForContentWithHeight(double c, unsigned long position, unsigned long separatorStyle,
                                                            const VQUCardAppearanceDescriptor& d) {
    // Positions past the last known one have no card edges to add.
    if (position > VQUCardCellPositionSingle) return c;
    const double s = d.strokeWidth();
    double height = c + (separatorStyle == 1 ? 1 : 0);
    if (position == VQUCardCellPositionTop && !d.ignoresLeadingCorners()) height += s;
    if (position == VQUCardCellPositionSingle) height += 2 * s;
    return height;
}

// Must stay the same sum as the width in internalContentRect, or rows would be measured at one
// width and laid out at another. Width 320, stroke 1 and gaps of 10 leave 298.
double VQUCardTableCell::requiredCardRowWidthWithCellWidth(double W, const VQUCardAppearanceDescriptor& d) {
    return W - 2 * d.strokeWidth() - d.gapFromLeftEdge() - d.gapFromRightEdge();
}
