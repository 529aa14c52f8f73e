/*
 * Draws one dot per page and holds the current index, which each setter keeps within the page
 * count.
 */
#include "platform/ui/PageControl.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>

namespace platform {

void PageControl::setNumberOfPages(long pages) {
    numberOfPages_ = std::max(0L, pages);
    // Clamps the index again: cutting 5 pages to 3 while on index 4 moves it to 2 and calls the
    // listener.
    setCurrentPage(currentPage_);
    setNeedsDisplay();
}

void PageControl::setCurrentPage(long page) {
    // The inner max keeps the upper bound at 0 when there are no pages.
    const long clamped = std::clamp(page, 0L, std::max(0L, numberOfPages_ - 1));
    if (clamped == currentPage_) return;
    currentPage_ = clamped;
    setNeedsDisplay();
    if (changed_) changed_(currentPage_);
}

Size PageControl::sizeForNumberOfPages(long pages) const {
    if (pages <= 0) return {0, 0};
    // Gaps lie only between dots: 3 pages take 3 * 7 + 2 * 9 = 39.
    return {pages * kDotSize + (pages - 1) * kDotSpacing, kDotSize};
}

void PageControl::drawRect(cairo_t* cr, const Rect&) {
    const Rect b = bounds();
    double x = b.midX() - sizeForNumberOfPages(numberOfPages_).width / 2;
    for (long page = 0; page < numberOfPages_; ++page, x += kDotSize + kDotSpacing) {
        cairo_set_source_rgba(cr, 1, 1, 1, page == currentPage_ ? 1 : 0.35);
        cairo_arc(cr, x + kDotSize / 2, b.midY(), kDotSize / 2, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

std::string PageControl::dumpState() const {
    return "page " + std::to_string(currentPage_) + " of " + std::to_string(numberOfPages_);
}

} // namespace platform
