/*
 * Shows a card cell's background as one stretchable image on the border rectangle, plus a
 * separator line. An update builds a key from the cell's position, descriptor and override, asks
 * the shared manager for the image under that key, and draws and inserts one only when there is
 * none. These values are read from the cell through a weak pointer at the time of the call, so the
 * cell must hold its new values before it asks for an update. Layout places the image view first,
 * because the separator's frame is derived from it.
 */
#include "Classes/cards/VQUCardTableCellBackgroundView.h"

#include "Classes/cards/VQFSharedResourceManager.h"
#include "Classes/cards/VQUCardCellPosition.h"
#include "Classes/cards/VQUCardTableCell.h"
#include "Classes/ui/VQUIShapeGenerator.h"

using platform::EdgeInsets;
using platform::Rect;
using platform::Size;

std::shared_ptr<VQUCardTableCellBackgroundView>
VQUCardTableCellBackgroundView::initWithCardTableCell(const std::shared_ptr<VQUCardTableCell>& cell) {
    auto view = std::make_shared<VQUCardTableCellBackgroundView>(Private{}, cell);
    view->addSubview(view->imageView_);
    view->addSubview(view->separatorView_);
    return view;
}

// The subview frames are only starting values: layout replaces the separator's, and the image
// view's once the cell has a descriptor. A null cell gives an empty frame.
VQUCardTableCellBackgroundView::VQUCardTableCellBackgroundView(Private, const std::shared_ptr<VQUCardTableCell>& cell)
    : View(cell ? cell->bounds() : Rect()), cell_(cell), imageView_(std::make_shared<platform::ImageView>(Rect(0, 0, 5, 5))),
      separatorView_(std::make_shared<platform::View>(Rect(0, 0, 10, 0.2))) {
    imageView_->setContentMode(platform::ContentMode::ScaleToFill);
    separatorView_->setHidden(true);
    separatorView_->setAutoresizingMask(platform::AutoresizingFlexibleWidth);
}

VQUCardTableCellBackgroundView::~VQUCardTableCellBackgroundView() {
    // Null until an update has found a descriptor, and until then nothing was retained. Retained
    // images are filed under this object, so they are given back before it is gone.
    if (manager_) manager_->releaseAllRetainedObjectsForRetainer(*this);
}

void VQUCardTableCellBackgroundView::layoutSubviews() { adjustViewsInCorrectPosition(); }

void VQUCardTableCellBackgroundView::adjustViewsInCorrectPosition() {
    auto cell = cell_.lock();
    // Without a cell or a descriptor the image view keeps its frame, and the separator is still
    // laid out from that.
    if (cell && cell->cardAppearanceDescriptor())
        imageView_->setFrame(borderRectWithCellSize(bounds().size, cell->cardCellPosition(), *cell->cardAppearanceDescriptor()));
    separatorView_->setFrame(internalSeparatorRect());
}

Rect VQUCardTableCellBackgroundView::internalSeparatorRect() const {
    const Rect border = imageView_->frame();
    // A border rectangle from x 10.5, 299 wide, with insets of 5 on both sides gives a line from
    // 15.5 that is 289 wide.
    return {border.x() + cardCellSeparatorInset_.left, 0,
            border.width() - cardCellSeparatorInset_.left - cardCellSeparatorInset_.right, 1};
}

void VQUCardTableCellBackgroundView::setCardCellSeparatorStyle(unsigned long style) {
    if (style == cardCellSeparatorStyle_) return;
    cardCellSeparatorStyle_ = style;
    if (style == 0 || style == 1) separatorView_->setHidden(style != 1);
}

void VQUCardTableCellBackgroundView::setCardCellSeparatorInset(EdgeInsets inset) {
    if (inset == cardCellSeparatorInset_) return;
    cardCellSeparatorInset_ = inset;
    // The insets affect only the separator, so the image view is left where it is.
    separatorView_->setFrame(internalSeparatorRect());
}

Rect VQUCardTableCellBackgroundView::borderRectWithCellSize(Size size, unsigned long position,
                                                            const VQUCardAppearanceDescriptor& d) {
    // The rectangle is drawn in by half the stroke on each side. A cell of 320 by 44 with gaps of
    // 10 and a stroke of 1 gives h 0.5, x 10.5 and width 299; a top row then has y 0.5 and height
    // 43.5.
    const double h = d.strokeWidth() / 2;
    const double x = d.gapFromLeftEdge() + h;
    const double width = size.width - 2 * h - d.gapFromLeftEdge() - d.gapFromRightEdge();
    double y = 0, height = size.height - h;
    switch (position) {
    case VQUCardCellPositionTop:
        // With the leading corners ignored no top border is drawn, so no room is kept for it.
        y = d.ignoresLeadingCorners() ? 0 : h;
        height = d.ignoresLeadingCorners() ? size.height : size.height - h;
        break;
    // The full height lets the side borders run on into the cells above and below without a break.
    case VQUCardCellPositionMiddle: height = size.height; break;
    default: break;
    }
    return {x, y, width, height};
}

namespace {

// For the top, middle, bottom and single positions this matches roundedCorners of the highlight
// view, so the tint of a selected row follows the card's outline. A change here needs the same
// change there.
unsigned roundedCornersAt(unsigned long position, bool ignoresLeadingCorners) {
    switch (position) {
    case VQUCardCellPositionTop: return ignoresLeadingCorners ? 0 : VQURectCornerTopLeft | VQURectCornerTopRight;
    case VQUCardCellPositionBottom: return VQURectCornerBottomLeft | VQURectCornerBottomRight;
    case VQUCardCellPositionSingle: return VQURectCornerAllCorners;
    default: return 0;
    }
}

// Cells of a card join into one outline: the sides always carry the border, the top only on
// the card's first row (unless the card runs to the screen's top edge), the bottom only on its last.
unsigned borderedEdgesAt(unsigned long position, bool ignoresLeadingCorners) {
    const unsigned sides = VQURectEdgeLeft | VQURectEdgeRight;
    switch (position) {
    case VQUCardCellPositionTop: return ignoresLeadingCorners ? sides : sides | VQURectEdgeTop;
    case VQUCardCellPositionMiddle: return sides;
    case VQUCardCellPositionBottom: return sides | VQURectEdgeBottom;
    default: return VQURectEdgeAll;
    }
}

// An override counts only when it has a colour. The fill is chosen by the same test when the image
// is drawn, so the key and the drawing agree. The result refers into the descriptor or the
// override and is valid only as long as they are.
const std::optional<std::string>& backgroundHex(const VQUCardAppearanceDescriptor& d,
                                                const VQUCardTableCellAppearanceOverride* override) {
    return override && override->backgroundColor() ? override->backgroundColorHexString() : d.backgroundColorHexString();
}

} // namespace

// Colours enter the key as their hex text and a missing text as "(null)", so each part keeps its
// place between the underscores.
std::string VQUCardTableCellBackgroundView::backgroundImageKey(unsigned long position, const VQUCardAppearanceDescriptor& d,
                                                               const VQUCardTableCellAppearanceOverride* override) {
    // The border is part of what is drawn, so it is part of the key: cards with other borders
    // must not share an image.
    return backgroundHex(d, override).value_or("(null)") + "_" + std::to_string(position) + "_" +
           platform::formatNumber(d.cornerRadius()) + "_" + (d.ignoresLeadingCorners() ? "1" : "0") + "_" +
           d.borderColorHexString().value_or("(null)") + "_" + platform::formatNumber(d.borderWidth()) + "_" +
           (d.strokeBorder() ? "1" : "0");
}

VQUCardTableCellBackgroundView::StretchableImage VQUCardTableCellBackgroundView::stretchableCellBackgroundImageWithCellPosition(
    unsigned long position, const VQUCardAppearanceDescriptor& d, const VQUCardTableCellAppearanceOverride* override) {
    platform::ColorPtr fill = override && override->backgroundColor() ? override->backgroundColor() : d.backgroundColor();
    // Without any colour the image is still made, since it also carries the border.
    if (!fill) fill = platform::Color::clearColor();
    // A radius of 4 and a stroke of 1 give a side of 9: two corners of 4 and one point between
    // them to stretch.
    const double r = d.effectiveCornerRadius(), s = d.strokeWidth();
    // Room for the corners, and for both borders when the corners are square.
    const double side = 2 * std::max(r, s) + 1;
    StretchableImage result;
    // The generator also writes the cap insets, through the pointer into result.
    result.image = VQUIShapeGenerator::imageOfRectangleWithSize(
        {side, side}, roundedCornersAt(position, d.ignoresLeadingCorners()), r, fill, {0, 0}, nullptr, 0, s, d.borderColor(),
        false, platform::Color::clearColor(), &result.capInsets, borderedEdgesAt(position, d.ignoresLeadingCorners()));
    return result;
}

void VQUCardTableCellBackgroundView::updateBackgroundImageHasMetricChange(bool metricChange) {
    auto cell = cell_.lock();
    if (!cell || !cell->cardAppearanceDescriptor()) return;
    const VQUCardAppearanceDescriptor& d = *cell->cardAppearanceDescriptor();
    const VQUCardTableCellAppearanceOverride* override = cell->appearanceOverride().get();
    const std::string key = backgroundImageKey(cell->cardCellPosition(), d, override);

    auto manager = VQUCardTableCell::sharedBackgroundImageManager();
    // Images of earlier looks stay retained until the view goes; only a change of manager gives
    // them back sooner.
    if (manager_ && manager_ != manager) manager_->releaseAllRetainedObjectsForRetainer(*this);
    manager_ = manager;
    auto image = manager->retainObjectForKey<StretchableImage>(key, *this);
    if (!image) {
        auto made = std::make_shared<const StretchableImage>(
            stretchableCellBackgroundImageWithCellPosition(cell->cardCellPosition(), d, override));
        // The view shows the object the manager hands back, not necessarily the one just made. The
        // cast relies on these keys being used for StretchableImage objects only.
        image = std::static_pointer_cast<const StretchableImage>(manager->insertObject(made, key, *this));
    }
    imageView_->setImage(image->image);
    imageView_->setCapInsets(image->capInsets);
    // A new position, gap or stroke width moves the border rectangle; a new colour alone does not.
    if (metricChange) adjustViewsInCorrectPosition();
}
