/*
 * Builds a cell's content view on demand, keeps it at the cell's size, and passes a finished touch
 * to the collection view that shows the cell.
 */
#include "platform/ui/CollectionViewCell.h"

#include "platform/ui/CollectionView.h"

namespace platform {

CollectionViewCell::CollectionViewCell(Rect frame) : View(frame) {}

const ViewPtr& CollectionViewCell::contentView() {
    if (!contentView_) {
        contentView_ = std::make_shared<View>(bounds());
        contentView_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
        // Index 0 puts it behind views added directly to the cell before this first call.
        insertSubview(contentView_, 0);
    }
    return contentView_;
}

void CollectionViewCell::prepareForReuse() {
    // Goes through the virtual setters, so a subclass that changes its look there gets back to its
    // plain look too.
    setSelected(false);
    setHighlighted(false);
}

void CollectionViewCell::layoutSubviews() {
    if (contentView_) contentView_->setFrame(bounds());
}

std::string CollectionViewCell::dumpState() const {
    std::string state = "reuse='" + reuseIdentifier_ + "'";
    if (selected_) state += " selected";
    if (highlighted_) state += " highlighted";
    return state;
}

void CollectionViewCell::touchesEnded(const std::vector<Touch>& touches) {
    for (ViewPtr view = superview(); view; view = view->superview())
        if (auto list = std::dynamic_pointer_cast<CollectionView>(view)) {
            // The search ends at the nearest collection view, whether or not it shows this cell.
            if (auto indexPath = list->indexPathForCell(*this)) {
                list->selectItemByUser(*indexPath);
                return;
            }
            break;
        }
    View::touchesEnded(touches);
}

} // namespace platform
