/*
 * Makes a row's content view, labels and image view the first time each is asked for, stacks them
 * over the backgrounds, and turns touches into a selection or a swipe. The selected and
 * highlighted flags feed one helper that decides whether the selected background shows. Layout
 * reads the members directly, so it never creates a part nobody asked for. A touch's starting
 * point is stored when it begins and dropped when it ends or is cancelled; the end then looks up
 * the enclosing table and passes the outcome to it.
 */
#include "platform/ui/TableViewCell.h"

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Image.h"
#include "platform/ui/TableView.h"

#include <cmath>
#include <utility>

namespace platform {

TableViewCell::TableViewCell(TableViewCellStyle style, std::string reuseIdentifier)
    : View(Rect(0, 0, 320, 44)), style_(style), reuseIdentifier_(std::move(reuseIdentifier)) {}

const ViewPtr& TableViewCell::contentView() {
    if (!contentView_) {
        contentView_ = std::make_shared<View>(bounds());
        contentView_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
        // The content goes directly above the frontmost background there is, so neither can cover
        // it. With none, index 0 puts it beneath subviews added to the cell earlier.
        if (selectedBackgroundView_)
            insertSubviewAbove(contentView_, selectedBackgroundView_);
        else if (backgroundView_)
            insertSubviewAbove(contentView_, backgroundView_);
        else
            insertSubview(contentView_, 0);
    }
    return contentView_;
}

const std::shared_ptr<Label>& TableViewCell::textLabel() {
    if (!textLabel_) {
        textLabel_ = std::make_shared<Label>();
        contentView()->addSubview(textLabel_);
        setNeedsLayout();
    }
    return textLabel_;
}

const std::shared_ptr<Label>& TableViewCell::detailTextLabel() {
    if (!detailTextLabel_) {
        detailTextLabel_ = std::make_shared<Label>();
        detailTextLabel_->setFont(Font::systemFontOfSize(12));
        detailTextLabel_->setTextColor(Color::grayColor());
        contentView()->addSubview(detailTextLabel_);
        setNeedsLayout();
    }
    return detailTextLabel_;
}

const std::shared_ptr<ImageView>& TableViewCell::imageView() {
    if (!imageView_) {
        imageView_ = std::make_shared<ImageView>();
        contentView()->addSubview(imageView_);
        setNeedsLayout();
    }
    return imageView_;
}

// Back to front: background, selected background, content.
void TableViewCell::setBackgroundView(ViewPtr view) {
    if (backgroundView_) backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(view);
    if (!backgroundView_) return;
    backgroundView_->setFrame(bounds());
    insertSubview(backgroundView_, 0);
}

void TableViewCell::setSelectedBackgroundView(ViewPtr view) {
    if (selectedBackgroundView_) selectedBackgroundView_->removeFromSuperview();
    selectedBackgroundView_ = std::move(view);
    if (!selectedBackgroundView_) return;
    selectedBackgroundView_->setFrame(bounds());
    if (backgroundView_)
        insertSubviewAbove(selectedBackgroundView_, backgroundView_);
    else
        insertSubview(selectedBackgroundView_, 0);
    // A view set while the row is already selected must show at once, and one set on an idle row
    // must start hidden.
    showSelectedBackground();
}

void TableViewCell::showSelectedBackground() {
    if (!selectedBackgroundView_) return;
    // Either flag is enough, so ending the highlight on a selected row leaves the background up.
    const bool shown = (selected_ || highlighted_) && selectionStyle_ != TableViewCellSelectionStyle::None;
    selectedBackgroundView_->setHidden(!shown);
    selectedBackgroundView_->setNeedsDisplay();
}

void TableViewCell::setHighlighted(bool value, bool) {
    highlighted_ = value;
    showSelectedBackground();
}

void TableViewCell::setSelected(bool value, bool) {
    selected_ = value;
    showSelectedBackground();
}

// Goes through the virtual two-argument setters, so a subclass overriding them sees the reset too.
// Texts, image and backgrounds stay as they were until set again.
void TableViewCell::prepareForReuse() {
    setHighlighted(false, false);
    setSelected(false, false);
}

void TableViewCell::layoutSubviews() {
    if (backgroundView_) backgroundView_->setFrame(bounds());
    if (selectedBackgroundView_) selectedBackgroundView_->setFrame(bounds());
    if (contentView_) contentView_->setFrame(bounds());
    const double height = bounds().height();
    double x = 15;
    // In a 320 by 44 row, a 30 by 30 image lands at (15, 7), x becomes 60 and the texts get a
    // width of 245.
    if (imageView_ && imageView_->image()) {
        const Size size = imageView_->image()->size();
        imageView_->setFrame(Rect(15, std::floor((height - size.height) / 2), size.width, size.height));
        x += size.width + 15;
    }
    const double width = std::max(0.0, bounds().width() - x - 15);
    // A subtitle row: the text over its detail.
    const bool stacked = style_ == TableViewCellStyle::Subtitle && detailTextLabel_ && !detailTextLabel_->text().empty();
    // At height 44 a stacked text spans y 4 to 24 and its detail 22 to 40; otherwise the text
    // takes the full height and the detail is hidden.
    if (textLabel_) textLabel_->setFrame(Rect(x, stacked ? 4 : 0, width, stacked ? height * 0.5 - 2 : height));
    if (detailTextLabel_) {
        detailTextLabel_->setHidden(!stacked);
        detailTextLabel_->setFrame(Rect(x, height * 0.5, width, height * 0.5 - 4));
    }
}

std::string TableViewCell::dumpState() const {
    std::string state = "reuseIdentifier='" + reuseIdentifier_ + "'";
    if (selected_) state += " selected";
    if (highlighted_) state += " highlighted";
    return state;
}

std::shared_ptr<TableView> TableViewCell::owningTable() const {
    for (ViewPtr view = superview(); view; view = view->superview())
        if (auto list = std::dynamic_pointer_cast<TableView>(view)) return list;
    return nullptr;
}

void TableViewCell::touchesBegan(const std::vector<Touch>& touches) {
    // Window coordinates keep the measured drag independent of the row itself moving under the
    // finger.
    if (!touches.empty()) touchStart_ = touches.front().locationInWindow;
    View::touchesBegan(touches);
}

void TableViewCell::touchesCancelled(const std::vector<Touch>& touches) {
    touchStart_.reset();
    View::touchesCancelled(touches);
}

void TableViewCell::touchesEnded(const std::vector<Touch>& touches) {
    // Taken and cleared in one step, so no return below leaves a stale start for a later touch.
    const auto start = std::exchange(touchStart_, std::nullopt);
    auto list = owningTable();
    auto indexPath = list ? list->indexPathForCell(*this) : std::nullopt;
    if (!indexPath) return View::touchesEnded(touches);
    // A row with its actions out, or any row while another's are, takes the tap to put them away.
    if (list->swipedRow()) {
        list->hideSwipeActions();
        return;
    }
    // Moving from (200, 20) to (140, 30) gives left 60 against 10 vertically, a swipe if 60
    // reaches the table's distance. A rightward drag makes left negative and fails. The table is
    // asked last, only once both tests pass.
    if (start && !touches.empty()) {
        const Point end = touches.front().locationInWindow;
        const double left = start->x - end.x;
        if (left >= TableView::kSwipeDistance && left > std::abs(end.y - start->y) && list->revealSwipeActions(*indexPath))
            return;
        // A drag kept for a swipe that fell short is no tap either.
        if (std::hypot(end.x - start->x, end.y - start->y) > GestureRecognizer::kMovementSlop) return;
    }
    list->selectRowByUser(*indexPath);
}

} // namespace platform
