/*
 * Draws a centred row of dots, filling the one whose index equals the current page with the
 * selected colour. Setting the count resizes the view to the row, while setting the page only asks
 * for a redraw.
 */
#include "Classes/ui/VQUPageIndicator.h"

#include "platform/ui/Color.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>

VQUPageIndicator::VQUPageIndicator()
    : selected_(platform::Color::whiteColor()), unselected_(platform::Color::colorWithWhite(1, 0.35)) {
    setBackgroundColor(platform::Color::clearColor());
}

void VQUPageIndicator::setPageCount(std::optional<long> count) {
    // A negative count becomes 0; an absent one stays absent, and both give a width of 0.
    pageCount_ = count ? std::optional<long>(std::max(0L, *count)) : std::nullopt;
    platform::Rect frame = this->frame();
    frame.size = {dotsWidth(), kDotSize};
    setFrame(frame);
    setNeedsDisplay();
}

void VQUPageIndicator::setCurrentPage(std::optional<long> page) {
    currentPage_ = page;
    setNeedsDisplay();
}

double VQUPageIndicator::dotsWidth() const {
    const long count = pageCount_.value_or(0);
    // Gaps lie only between dots: 3 pages take 3 * 5 + 2 * 6 = 27.
    return count > 0 ? count * kDotSize + (count - 1) * kDotGap : 0;
}

std::string VQUPageIndicator::dumpState() const {
    return "pages=" + std::to_string(pageCount_.value_or(-1)) + " current=" + std::to_string(currentPage_.value_or(-1));
}

void VQUPageIndicator::drawRect(cairo_t* cr, const platform::Rect&) {
    const long count = pageCount_.value_or(0);
    double x = (bounds().width() - dotsWidth()) / 2;
    for (long page = 0; page < count; ++page, x += kDotSize + kDotGap) {
        // Pages count from 0. An absent current page equals no index, so the dots are then all
        // unselected.
        const auto& color = page == currentPage_ ? selected_ : unselected_;
        const auto rgba = color->rgba();
        cairo_set_source_rgba(cr, rgba.red, rgba.green, rgba.blue, rgba.alpha);
        cairo_arc(cr, x + kDotSize / 2, bounds().height() / 2, kDotSize / 2, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}
