/*
 * Shows a row of bar items, with BarItemRow computing the frames, drawing, and finding the item
 * under a touch. layoutSubviews fills itemFrames_, which drawing and touches then use alongside
 * items_, so a layout has to follow a change of items before the two match.
 */
#include "platform/ui/Toolbar.h"

#include "platform/ui/BarItemRow.h"

namespace platform {

Toolbar::Toolbar(Rect frame) : View(frame) {}

void Toolbar::setItems(BarButtonItems items, bool) {
    items_ = std::move(items);
    setNeedsLayout();
}

void Toolbar::layoutSubviews() {
    itemFrames_ = BarItemRow::frames(items_, kMargin, bounds().width() - 2 * kMargin, bounds().height());
    // A custom view that has since moved to another superview is not pulled out of it here.
    for (const ViewPtr& view : customViews_)
        if (view->superview().get() == this) view->removeFromSuperview();
    customViews_.clear();
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const ViewPtr& view = items_[i]->customView();
        if (!view) continue;
        view->setCenter({itemFrames_[i].midX(), itemFrames_[i].midY()});
        addSubview(view);
        customViews_.push_back(view);
    }
}

void Toolbar::drawRect(cairo_t* cr, const Rect& rect) {
    BarItemRow::drawBarBackground(cr, rect, barStyle_ == BarStyle::Black, translucent_, barTintColor_);
    BarItemRow::draw(cr, items_, itemFrames_, tintColor());
}

void Toolbar::touchesEnded(const std::vector<Touch>& touches) {
    if (touches.empty()) return;
    // setItems just marks the layout as due, so the frames are brought up to date before the item
    // is looked up.
    layoutIfNeeded();
    if (auto item = BarItemRow::itemAt(items_, itemFrames_, touches.front().locationInView(*this))) item->trigger();
}

std::string Toolbar::dumpState() const {
    std::string out = std::string("style=") + (barStyle_ == BarStyle::Black ? "black" : "default");
    if (translucent_) out += " translucent";
    return out + " items=" + BarItemRow::describe(items_);
}

} // namespace platform
