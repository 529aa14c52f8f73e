#pragma once

#include "platform/ui/Control.h"

namespace platform {

// A row of page dots, centred in its bounds; the current page's dot is opaque. A page beyond
// the count is clamped to the last. Main thread only.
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

    void drawRect(cairo_t* cr, const Rect& rect) override;
    std::string dumpState() const override;

private:
    long numberOfPages_ = 0;
    long currentPage_ = 0;
};

} // namespace platform
