#include "platform/ui/PickerView.h"

#include "platform/ui/Backdrop.h"
#include "platform/ui/TextLayout.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>

namespace platform {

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

std::string PickerView::titleForRow(long row, long component) const {
    auto delegate = delegate_.lock();
    return delegate ? delegate->titleForRow(*this, row, component).value_or("") : std::string();
}

Rect PickerView::componentRect(long component) const {
    const double w = numberOfComponents() ? bounds().width() / static_cast<double>(numberOfComponents()) : 0;
    return {w * static_cast<double>(component), 0, w, bounds().height()};
}

void PickerView::drawRect(cairo_t* cr, const Rect&) {
    const double midY = bounds().midY();
    // Black rows on a light sheet, white ones on a dark one.
    const double ink = Backdrop::isDarkBehind(*this) ? 1 : 0;
    for (long c = 0; c < numberOfComponents(); ++c) {
        const Rect column = componentRect(c);
        const long selected = selectedRowInComponent(c);
        const long reach = static_cast<long>(std::ceil(bounds().height() / 2 / kRowHeight));
        for (long row = std::max(0L, selected - reach); selected >= 0 && row <= selected + reach; ++row) {
            if (row >= numberOfRowsInComponent(c)) break;
            const long distance = std::labs(row - selected);
            TextLayoutOptions options;
            options.font = Font::systemFontOfSize(distance == 0 ? 21 : 18);
            options.color =
                Color::colorWithWhite(ink, distance == 0 ? 1 : std::max(0.15, 0.6 - 0.15 * static_cast<double>(distance)));
            options.numberOfLines = 1;
            options.lineBreakMode = LineBreakMode::ByTruncatingTail;
            options.alignment = TextAlignment::Center;
            options.width = column.width() - 16;
            const std::string title = titleForRow(row, c);
            const double h = TextLayout::measure(AttributedString(title), options).size.height;
            const double y = midY + static_cast<double>(row - selected) * kRowHeight - h / 2;
            TextLayout::draw(cr, AttributedString(title), {column.x() + 8, y, options.width, h}, options);
        }
    }
    if (!showsSelectionIndicator_) return;
    cairo_set_source_rgba(cr, 0, 0, 0, 0.2);
    cairo_set_line_width(cr, 0.5);
    for (double y : {midY - kRowHeight / 2, midY + kRowHeight / 2}) {
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, bounds().width(), y);
    }
    cairo_stroke(cr);
}

void PickerView::touchesEnded(const std::vector<Touch>& touches) {
    if (touches.empty() || numberOfComponents() == 0) return;
    const Point p = touches.front().locationInView(*this);
    const long component = std::clamp(static_cast<long>(p.x / componentRect(0).width()), 0L, numberOfComponents() - 1);
    spinComponent(component, std::lround((p.y - bounds().midY()) / kRowHeight));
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
