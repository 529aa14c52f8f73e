#pragma once

#include "platform/ui/Control.h"

#include <functional>

namespace platform {

// A row of page dots, centred in its bounds; the current page's dot is opaque. A page beyond the
// count is clamped to the last; a real change of the current page is told to its listener (the
// page views' own dots are read this way). Main thread only.
class PageControl : public Control {
public:
    static constexpr double kDotSize = 7;
    static constexpr double kDotSpacing = 9;

    explicit PageControl(Rect frame = {}) : Control(frame) {}
    std::string className() const override { return "UIPageControl"; }

    long numberOfPages() const { return numberOfPages_; }
    void setNumberOfPages(long pages);
    long currentPage() const { return currentPage_; }
    void setCurrentPage(long page);
    void setCurrentPageChangeHandler(std::function<void(long)> handler) { changed_ = std::move(handler); }

    Size sizeForNumberOfPages(long pages) const;
    void drawRect(cairo_t* cr, const Rect& rect) override;
    std::string dumpState() const override;

private:
    long numberOfPages_ = 0;
    long currentPage_ = 0;
    std::function<void(long)> changed_;
};

} // namespace platform
