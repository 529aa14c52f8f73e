/*
 * Keeps the navigation items of a stack and turns the last one into what the bar shows. Setting
 * items only stores them and asks for layout; layoutSubviews then picks the title view, the two
 * rows of items and their frames. Drawing and touch handling read those stored rows, so a touch
 * first settles any layout that is due. One process-wide prototype bar hands its style settings to
 * bars as they are constructed. The title's colour is worked out again at layout and at drawing,
 * because the setters for bar style and bar tint only ask for a redraw.
 */
#include "platform/ui/NavigationBar.h"

#include "platform/foundation/ResetRegistry.h"
#include "platform/ui/Backdrop.h"
#include "platform/ui/BarItemRow.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageCanvas.h"
#include "platform/ui/Screen.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace platform {

namespace {
std::shared_ptr<NavigationBar>& prototypeSlot() {
    static std::shared_ptr<NavigationBar> prototype;
    return prototype;
}
} // namespace

// The prototype only carries settings: it has no title label, so applyStyle stops early on it.
NavigationBar::NavigationBar(PrototypeTag) {}

// Settings are copied once, at construction, so a later change to the prototype leaves existing
// bars as they are. The label has to exist before applyStyle runs, or the copied title attributes
// would not reach it.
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
    // make_shared cannot reach the private constructor, hence the plain new.
    if (!slot) slot = std::shared_ptr<NavigationBar>(new NavigationBar(PrototypeTag{}));
    return slot;
}

// Code still holding the old prototype keeps a live object, but new bars no longer read it; the
// next call of appearance() makes another.
void NavigationBar::resetForTesting() { prototypeSlot().reset(); }

void NavigationBar::setTitleTextAttributes(TextAttributes attributes) {
    titleTextAttributes_ = std::move(attributes);
    applyStyle();
}

// A colour or font in the title attributes wins over the defaults chosen here.
void NavigationBar::applyStyle() {
    setNeedsDisplay();
    if (!titleLabel_) return;
    // White on a black or dark-tinted bar, black on a light one.
    const bool dark = barStyle_ == BarStyle::Black || (barTintColor_ && Backdrop::isDark(*barTintColor_));
    ColorPtr defaultColor = dark ? Color::whiteColor() : Color::blackColor();
    titleLabel_->setTextColor(titleTextAttributes_.foregroundColor ? titleTextAttributes_.foregroundColor : defaultColor);
    if (titleTextAttributes_.font) titleLabel_->setFont(titleTextAttributes_.font);
}

void NavigationBar::setItems(std::vector<NavigationItem> items) {
    // Until the next layout the rows and frames still belong to the previous items.
    items_ = std::move(items);
    setNeedsLayout();
}

namespace {
// A side's row packed to its content; flexible spaces take nothing there.
std::vector<Rect> packedRow(const BarButtonItems& items, double x, bool fromRight, double height) {
    // The first pass, in a row of no width, only measures the items; the second places them in a
    // row exactly as wide as their sum. For the right side x is the right edge: with x = 312 and
    // two items of 40, the row starts at 232.
    const std::vector<Rect> natural = BarItemRow::frames(items, 0, 0, height);
    const double width =
        std::accumulate(natural.begin(), natural.end(), 0.0, [](double sum, const Rect& r) { return sum + r.width(); });
    return BarItemRow::frames(items, fromRight ? x - width : x, width, height);
}

} // namespace

std::shared_ptr<const Image> NavigationBar::backChevron(const ColorPtr& tint) {
    ImageCanvas canvas({13, 22}, 2);
    cairo_t* cr = canvas.context();
    if (!cr) return nullptr;
    const Color::RGBA c = tint ? tint->rgba() : Color::RGBA{1, 1, 1, 1};
    cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha);
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The 3-wide stroke reaches 1.5 beyond these points, so the arrow covers 0.5 to 12.5 across
    // and 0.5 to 21.5 down, just inside the 13 by 22 canvas.
    cairo_move_to(cr, 11, 2);
    cairo_line_to(cr, 2, 11);
    cairo_line_to(cr, 11, 20);
    cairo_stroke(cr);
    return canvas.image();
}

// Judged by the row as last laid out, so the answer follows a change of items only after layout.
std::shared_ptr<BarButtonItem> NavigationBar::shownBackButton() const {
    return !leftItems_.empty() && leftItems_.front() == backButton_ ? backButton_ : nullptr;
}

void NavigationBar::layoutSubviews() {
    applyStyle();
    const NavigationItem* top = topItem();
    ViewPtr titleView = top && top->titleView ? top->titleView : titleLabel_;
    leftItems_ = top ? top->leftItems() : BarButtonItems{};
    // An item below implies at least two items, so top is not null here.
    if (const NavigationItem* below = backItem(); below && leftItems_.empty() && !top->hidesBackButton) {
        if (!backButton_) {
            backButton_ = std::make_shared<BarButtonItem>("", BarButtonItem::Style::Plain, nullptr);
            backButton_->setWidth(36);
        }
        // The image is drawn again at each layout that shows the arrow, so it follows the current
        // tint.
        backButton_->setImage(backChevron(tintColor()));
        // The bar may outlive the page below; the arrow asks for its button when tapped.
        std::shared_ptr<BarButtonItem> belowButton = below->backBarButtonItem;
        // The action holds copies of the button and the fallback, so a new back action takes
        // effect at the next layout that shows the arrow.
        std::function<void()> fallback = backAction_;
        backButton_->setAction([belowButton, fallback](BarButtonItem&) {
            if (belowButton && belowButton->hasAction())
                belowButton->trigger();
            else if (fallback)
                fallback();
        });
        leftItems_ = {backButton_};
    }
    rightItems_ = top ? top->rightItems() : BarButtonItems{};
    leftFrames_ = packedRow(leftItems_, kMargin, false, bounds().height());
    rightFrames_ = packedRow(rightItems_, bounds().width() - kMargin, true, bounds().height());
    for (const ViewPtr& subview : std::vector<ViewPtr>(subviews()))
        if (subview != titleView) subview->removeFromSuperview();
    // Whatever is not the current title view was removed above, custom item views included; those
    // in the new rows are added back below, which also puts them over a newly added title view.
    if (titleView->superview().get() != this) addSubview(titleView);
    const auto placeCustomViews = [this](const BarButtonItems& items, const std::vector<Rect>& frames) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (!items[i]->customView()) continue;
            // Only the centre is set, so a custom view keeps its own size.
            items[i]->customView()->setCenter({frames[i].midX(), frames[i].midY()});
            addSubview(items[i]->customView());
        }
    };
    placeCustomViews(leftItems_, leftFrames_);
    placeCustomViews(rightItems_, rightFrames_);
    if (titleView == titleLabel_) {
        titleLabel_->setText(top ? top->title : std::string());
        // The label takes the middle 60 percent whatever the rows hold: on a bar 320 wide it runs
        // from 64 to 256.
        titleLabel_->setFrame({bounds().width() * 0.2, 0, bounds().width() * 0.6, bounds().height()});
    } else {
        // Centred, but never over the side rows: a title view wider than the room between them
        // (a search field) is narrowed to it.
        double left = kMargin, right = bounds().width() - kMargin;
        for (const Rect& frame : leftFrames_) left = std::max(left, frame.maxX() + kMargin);
        for (const Rect& frame : rightFrames_) right = std::min(right, frame.minX() - kMargin);
        Rect frame = titleView->frame();
        frame.size.width = std::min(frame.width(), std::max(0.0, right - left));
        // With a 320-wide bar, a left row ending at 44 and no right row, the room is 52 to 312: a
        // title view of 300 becomes 260 wide and starts at 52 instead of the centred 30. The inner
        // max keeps clamp's upper bound from falling below its lower one when the rows leave no
        // room.
        frame.origin = {std::clamp(bounds().midX() - frame.width() / 2, left, std::max(left, right - frame.width())),
                        bounds().midY() - frame.height() / 2};
        titleView->setFrame(frame);
    }
}

void NavigationBar::drawRect(cairo_t* cr, const Rect& rect) {
    applyStyle(); // the bar's tint may have changed since the title was styled
    // A bar right under the status bar paints that strip too, opaque, so the page scrolled up
    // under the bar never shows above it.
    const double strip = Screen::statusBarHeight();
    // The bar's top is compared in window coordinates, with half a point of tolerance for
    // fractional positions.
    if (window() && strip > 0 && std::abs(convertPointToView({0, 0}, nullptr).y - strip) < 0.5)
        BarItemRow::drawBarBackground(cr, {rect.x(), rect.y() - strip, rect.width(), strip}, barStyle_ == BarStyle::Black, false,
                                      barTintColor_);
    BarItemRow::drawBarBackground(cr, rect, barStyle_ == BarStyle::Black, translucent_, barTintColor_);
    BarItemRow::draw(cr, leftItems_, leftFrames_, tintColor());
    BarItemRow::draw(cr, rightItems_, rightFrames_, tintColor());
}

void NavigationBar::touchesEnded(const std::vector<Touch>& touches) {
    if (touches.empty()) return;
    // The frames must match the current items before the point is looked up in them. Only the
    // first touch counts, and the left row is asked before the right.
    layoutIfNeeded();
    const Point point = touches.front().locationInView(*this);
    auto item = BarItemRow::itemAt(leftItems_, leftFrames_, point);
    if (!item) item = BarItemRow::itemAt(rightItems_, rightFrames_, point);
    if (item) item->trigger();
}

std::string NavigationBar::dumpState() const {
    std::string out = std::string("style=") + (barStyle_ == BarStyle::Black ? "black" : "default");
    if (translucent_) out += " translucent";
    if (barTintColor_) out += " barTint=" + barTintColor_->description();
    // The title is read from the current items, while the rows below come from the last layout, so
    // the two can differ while a layout is due.
    if (const NavigationItem* top = topItem(); top && !top->title.empty()) out += " title='" + top->title + "'";
    if (!leftItems_.empty()) out += " left=" + BarItemRow::describe(leftItems_);
    if (!rightItems_.empty()) out += " right=" + BarItemRow::describe(rightItems_);
    return out;
}

} // namespace platform

namespace {
// The constant exists for its initialiser, which registers the reset during static initialisation.
[[maybe_unused]] const bool kNavigationBarResetRegistered =
    platform::ResetRegistry::add(&platform::NavigationBar::resetForTesting);
} // namespace
