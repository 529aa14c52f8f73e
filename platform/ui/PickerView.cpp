#include "platform/ui/PickerView.h"

#include "platform/ui/Backdrop.h"
#include "platform/ui/TextLayout.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <numbers>

namespace platform {

namespace {
constexpr double kPi = std::numbers::pi;
}

PickerView::PickerView(Rect frame) : View(frame) {}

void PickerView::setDataSource(std::weak_ptr<PickerViewDataSource> dataSource) {
    sequence_.checkCalledOnValidSequence();
    dataSource_ = std::move(dataSource);
    reloadAllComponents();
}

long PickerView::numberOfRowsInComponent(long component) const {
    if (component < 0 || component >= numberOfComponents()) return 0;
    return rowCounts_[static_cast<std::size_t>(component)];
}

long PickerView::selectedRowInComponent(long component) const {
    if (component < 0 || component >= numberOfComponents()) return -1;
    return selected_[static_cast<std::size_t>(component)];
}

bool PickerView::selectRow(long row, long component, bool) {
    sequence_.checkCalledOnValidSequence();
    if (row < 0 || row >= numberOfRowsInComponent(component)) return false;
    selected_[static_cast<std::size_t>(component)] = row;
    setNeedsDisplay();
    return true;
}

void PickerView::reloadAllComponents() {
    sequence_.checkCalledOnValidSequence();
    auto source = dataSource_.lock();
    const long components = source ? std::max(0L, source->numberOfComponentsInPickerView(*this)) : 0;
    rowCounts_.resize(static_cast<std::size_t>(components));
    selected_.resize(static_cast<std::size_t>(components), 0);
    for (long c = 0; c < components; ++c) {
        const auto i = static_cast<std::size_t>(c);
        rowCounts_[i] = std::max(0L, source->numberOfRowsInComponent(*this, c));
        if (rowCounts_[i] == 0)
            selected_[i] = -1;
        else if (selected_[i] < 0 || selected_[i] >= rowCounts_[i])
            selected_[i] = selected_[i] < 0 ? 0 : rowCounts_[i] - 1;
    }
    setNeedsDisplay();
}

void PickerView::spinComponent(long component, long steps) {
    sequence_.checkCalledOnValidSequence();
    const long rows = numberOfRowsInComponent(component);
    if (rows == 0 || steps == 0) return;
    const long from = selectedRowInComponent(component);
    const long to = std::clamp(from + steps, 0L, rows - 1);
    if (to == from) return;
    selectRow(to, component, true);
    if (auto delegate = delegate_.lock()) delegate->didSelectRow(*this, to, component);
}

bool PickerView::turnByWheel(Point location, double notches) {
    sequence_.checkCalledOnValidSequence();
    const long component = componentAt(location);
    if (component < 0 || numberOfRowsInComponent(component) == 0) return false;
    wheelNotches_ += notches;
    const long steps = static_cast<long>(std::trunc(wheelNotches_));
    wheelNotches_ -= static_cast<double>(steps);
    spinComponent(component, steps);
    return true;
}

std::string PickerView::titleForRow(long row, long component) const {
    auto delegate = delegate_.lock();
    return delegate ? delegate->titleForRow(*this, row, component).value_or("") : std::string();
}

Rect PickerView::componentRect(long component) const {
    const double w = numberOfComponents() ? bounds().width() / static_cast<double>(numberOfComponents()) : 0;
    return {w * static_cast<double>(component), 0, w, bounds().height()};
}

long PickerView::componentAt(Point location) const {
    if (numberOfComponents() == 0 || componentRect(0).width() <= 0) return -1;
    return std::clamp(static_cast<long>(location.x / componentRect(0).width()), 0L, numberOfComponents() - 1);
}

// The rows sit on a turning drum: a row's distance from the middle is an arc on it, so rows
// crowd, shrink and fade towards the top and bottom edges.
void PickerView::drawRect(cairo_t* cr, const Rect&) {
    const double midY = bounds().midY();
    const double radius = std::max(kRowHeight, bounds().height() / 2 - 4);
    // White rows on a dark sheet, black ones on a light one; the middle row on a band, with or
    // without the selection indicator, as the phone's system draws it today.
    const bool dark = Backdrop::isDarkBehind(*this);
    const double ink = dark ? 1 : 0;
    cairo_new_path(cr);
    const Rect band{8, midY - kRowHeight / 2, bounds().width() - 16, kRowHeight};
    const double r = 8;
    cairo_arc(cr, band.maxX() - r, band.minY() + r, r, -kPi / 2, 0);
    cairo_arc(cr, band.maxX() - r, band.maxY() - r, r, 0, kPi / 2);
    cairo_arc(cr, band.minX() + r, band.maxY() - r, r, kPi / 2, kPi);
    cairo_arc(cr, band.minX() + r, band.minY() + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, ink, ink, ink, dark ? 0.14 : 0.07);
    cairo_fill(cr);
    for (long c = 0; c < numberOfComponents(); ++c) {
        const Rect column = componentRect(c);
        const long selected = selectedRowInComponent(c);
        const double offset = c == drag_.component ? drag_.offset : 0;
        const long reach = static_cast<long>(std::ceil(radius * kPi / 2 / kRowHeight)) + 1;
        for (long row = std::max(0L, selected - reach); selected >= 0 && row <= selected + reach; ++row) {
            if (row >= numberOfRowsInComponent(c)) break;
            const double angle = (static_cast<double>(row - selected) * kRowHeight - offset) / radius;
            if (std::abs(angle) >= kPi / 2 - 0.05) continue;
            const double tilt = std::cos(angle);
            const bool middle = std::abs(angle) * radius < kRowHeight / 2;
            TextLayoutOptions options;
            options.font = Font::systemFontOfSize(middle ? 21 : 19);
            options.color = Color::colorWithWhite(ink, middle ? 1 : std::max(0.2, 0.75 * tilt * tilt));
            options.numberOfLines = 1;
            options.lineBreakMode = LineBreakMode::ByTruncatingTail;
            options.alignment = TextAlignment::Center;
            options.width = column.width() - 32;
            const std::string title = titleForRow(row, c);
            const double h = TextLayout::measure(AttributedString(title), options).size.height;
            const double centreY = midY + radius * std::sin(angle);
            cairo_save(cr);
            cairo_translate(cr, 0, centreY);
            cairo_scale(cr, 1, tilt);
            TextLayout::draw(cr, AttributedString(title), {column.x() + 16, -h / 2, options.width, h}, options);
            cairo_restore(cr);
        }
    }
}

void PickerView::touchesBegan(const std::vector<Touch>& touches) {
    drag_ = {};
    if (touches.empty()) return;
    const Point p = touches.front().locationInView(*this);
    drag_.component = componentAt(p);
    drag_.startY = p.y;
    drag_.startRow = selectedRowInComponent(drag_.component);
}

void PickerView::touchesMoved(const std::vector<Touch>& touches) {
    const long rows = numberOfRowsInComponent(drag_.component);
    if (touches.empty() || rows == 0) return;
    // Up by a row's height brings the next row into the middle.
    const double travel = drag_.startY - touches.front().locationInView(*this).y;
    if (std::abs(travel) > 10) drag_.moved = true;
    if (!drag_.moved) return;
    const long row = std::clamp(drag_.startRow + std::lround(travel / kRowHeight), 0L, rows - 1);
    const double rest = travel - static_cast<double>(row - drag_.startRow) * kRowHeight;
    // The rows follow the finger within a row of the one in the middle, and stop at the ends.
    drag_.offset = std::clamp(rest, row == 0 ? 0.0 : -kRowHeight / 2, row == rows - 1 ? 0.0 : kRowHeight / 2);
    selectRow(row, drag_.component, false);
}

void PickerView::touchesEnded(const std::vector<Touch>& touches) {
    const Drag drag = drag_;
    drag_ = {};
    if (touches.empty() || numberOfComponents() == 0) return;
    if (drag.moved) {
        setNeedsDisplay();
        const long row = selectedRowInComponent(drag.component);
        if (row == drag.startRow) return;
        if (auto delegate = delegate_.lock()) delegate->didSelectRow(*this, row, drag.component);
        return;
    }
    const Point p = touches.front().locationInView(*this);
    spinComponent(componentAt(p), std::lround((p.y - bounds().midY()) / kRowHeight));
}

void PickerView::touchesCancelled(const std::vector<Touch>&) {
    // The wheel goes back to where the finger found it.
    if (drag_.moved && drag_.startRow >= 0) selectRow(drag_.startRow, drag_.component, false);
    drag_ = {};
    setNeedsDisplay();
}

std::string PickerView::dumpState() const {
    std::string out;
    for (long c = 0; c < numberOfComponents(); ++c) {
        if (c) out += " ";
        out += "component" + std::to_string(c) + "=" + std::to_string(selectedRowInComponent(c)) + "/" +
               std::to_string(numberOfRowsInComponent(c));
        if (selectedRowInComponent(c) >= 0) out += " '" + titleForRow(selectedRowInComponent(c), c) + "'";
    }
    return out;
}

} // namespace platform
