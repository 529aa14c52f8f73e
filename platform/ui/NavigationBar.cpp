#include "platform/ui/NavigationBar.h"

#include "platform/foundation/ResetRegistry.h"
#include <cairo.h>

namespace platform {

namespace {
std::shared_ptr<NavigationBar>& prototypeSlot() {
    static std::shared_ptr<NavigationBar> prototype;
    return prototype;
}
} // namespace

NavigationBar::NavigationBar(PrototypeTag) {}

NavigationBar::NavigationBar(Rect frame) : View(frame) {
    if (auto prototype = prototypeSlot()) {
        barStyle_ = prototype->barStyle_;
        translucent_ = prototype->translucent_;
        barTintColor_ = prototype->barTintColor_;
        titleTextAttributes_ = prototype->titleTextAttributes_;
        if (prototype->ownTintColor()) setTintColor(prototype->ownTintColor());
    }
    titleLabel_ = std::make_shared<Label>();
    titleLabel_->setTextAlignment(TextAlignment::Center);
    titleLabel_->setFont(Font::fontWithName("HelveticaNeue-Medium", 17));
    setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleBottomMargin);
    applyStyle();
}

std::shared_ptr<NavigationBar> NavigationBar::appearance() {
    auto& slot = prototypeSlot();
    if (!slot) slot = std::shared_ptr<NavigationBar>(new NavigationBar(PrototypeTag{}));
    return slot;
}

void NavigationBar::resetForTesting() { prototypeSlot().reset(); }

void NavigationBar::setTitleTextAttributes(TextAttributes attributes) {
    titleTextAttributes_ = std::move(attributes);
    applyStyle();
}

void NavigationBar::applyStyle() {
    if (!titleLabel_) return;
    ColorPtr defaultColor = barStyle_ == BarStyle::Black ? Color::whiteColor() : Color::blackColor();
    titleLabel_->setTextColor(titleTextAttributes_.foregroundColor ? titleTextAttributes_.foregroundColor : defaultColor);
    if (titleTextAttributes_.font) titleLabel_->setFont(titleTextAttributes_.font);
}

void NavigationBar::setItems(std::vector<NavigationItem> items) {
    items_ = std::move(items);
    setNeedsLayout();
}

void NavigationBar::layoutSubviews() {
    applyStyle();
    const NavigationItem* top = topItem();
    ViewPtr titleView = top && top->titleView ? top->titleView : titleLabel_;
    for (const ViewPtr& subview : std::vector<ViewPtr>(subviews()))
        if (subview != titleView) subview->removeFromSuperview();
    if (titleView->superview().get() != this) addSubview(titleView);
    if (titleView == titleLabel_) {
        titleLabel_->setText(top ? top->title : std::string());
        titleLabel_->setFrame({bounds().width() * 0.2, 0, bounds().width() * 0.6, bounds().height()});
    } else {
        titleView->setCenter({bounds().midX(), bounds().midY()});
    }
}

void NavigationBar::drawRect(cairo_t* cr, const Rect& rect) {
    ColorPtr tint = barTintColor_
                        ? barTintColor_
                        : (barStyle_ == BarStyle::Black ? Color::colorWithWhite(0.1, 1) : Color::colorWithWhite(0.97, 1));
    Color::RGBA c = tint->rgba();
    cairo_set_source_rgba(cr, c.red, c.green, c.blue, translucent_ ? 0.92 * c.alpha : c.alpha);
    cairo_rectangle(cr, rect.x(), rect.y(), rect.width(), rect.height());
    cairo_fill(cr);
}

std::string NavigationBar::dumpState() const {
    std::string out = std::string("style=") + (barStyle_ == BarStyle::Black ? "black" : "default");
    if (translucent_) out += " translucent";
    if (barTintColor_) out += " barTint=" + barTintColor_->description();
    if (const NavigationItem* top = topItem(); top && !top->title.empty()) out += " title='" + top->title + "'";
    return out;
}

} // namespace platform

namespace {
[[maybe_unused]] const bool kNavigationBarResetRegistered =
    platform::ResetRegistry::add(&platform::NavigationBar::resetForTesting);
} // namespace
