/*
 * Puts a text field on a painted bar and passes the field's start of editing and its Return to the
 * bar's delegate. The constructor only builds and styles the field; make() then connects the two,
 * because the field's delegate must be a shared pointer to the finished bar.
 */
#include "platform/ui/SearchBar.h"

#include "platform/ui/Color.h"

#include <cairo.h>

namespace platform {

std::shared_ptr<SearchBar> SearchBar::make(Rect frame) {
    auto bar = std::make_shared<SearchBar>(frame);
    bar->field_->setDelegate(std::static_pointer_cast<SearchBar>(bar->shared_from_this()));
    bar->addSubview(bar->field_);
    return bar;
}

namespace {
ColorPtr fieldColour(int barStyle) { return Color::colorWithWhite(barStyle == 1 ? 0.25 : 1, 1); }
} // namespace

SearchBar::SearchBar(Rect frame) : View(frame), field_(std::make_shared<TextField>()) {
    field_->setBackgroundColor(fieldColour(barStyle_));
    field_->setCornerRadius(5);
    // The text keeps clear of the field's rounded edge.
    field_->setLeftView(std::make_shared<View>(Rect(0, 0, kTextInset, kFieldHeight)));
    field_->setLeftViewMode(TextFieldViewMode::Always);
    field_->setClearButtonMode(TextFieldViewMode::WhileEditing);
}

// textField() hands out shared ownership, so the field may outlive the bar and must let go of it
// here.
SearchBar::~SearchBar() { field_->setDelegate({}); }

void SearchBar::setBarStyle(int style) {
    barStyle_ = style;
    field_->setBackgroundColor(fieldColour(style));
    setNeedsDisplay();
}

void SearchBar::textFieldDidBeginEditing(TextField&) {
    if (auto d = delegate()) d->searchBarTextDidBeginEditing(*this);
}

bool SearchBar::textFieldShouldReturn(TextField&) {
    if (auto d = delegate()) d->searchBarSearchButtonClicked(*this);
    return true;
}

void SearchBar::layoutSubviews() {
    const Rect b = bounds();
    // Centred in height, with an inset at both sides: a bar of 320 by 44 gives a field of 304 by
    // 28 at (8, 8). A bar narrower than 16 gives width 0, not a negative one.
    field_->setFrame({kFieldInset, (b.height() - kFieldHeight) / 2, std::max(0.0, b.width() - 2 * kFieldInset), kFieldHeight});
}

void SearchBar::drawRect(cairo_t* cr, const Rect& rect) {
    if (!showsBackground_) return;
    const double white = barStyle_ == 1 ? 0.0 : 0.79;
    cairo_set_source_rgba(cr, white, white, white, translucent_ ? 0.85 : 1.0);
    cairo_rectangle(cr, rect.x(), rect.y(), rect.width(), rect.height());
    cairo_fill(cr);
}

std::string SearchBar::dumpState() const {
    return "style=" + std::to_string(barStyle_) + (showsBackground_ ? "" : " no-background");
}

} // namespace platform
