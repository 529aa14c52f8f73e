#pragma once

#include "platform/ui/View.h"

#include <functional>

namespace platform {

// A row of dots, one per page, the current one filled; a change of the current page is told to
// its listener (the page views' own dots are read this way, not drawn by the page view's user).
class PageControl : public View {
public:
    using View::View;
    std::string className() const override { return "UIPageControl"; }

    long numberOfPages() const { return numberOfPages_; }
    void setNumberOfPages(long pages);
    long currentPage() const { return currentPage_; }
    // Clamped into the pages; the listener hears a real change only.
    void setCurrentPage(long page);
    void setCurrentPageChangeHandler(std::function<void(long)> handler) { changed_ = std::move(handler); }

    Size sizeForNumberOfPages(long pages) const;
    static constexpr double kDotSize = 7, kDotSpacing = 9;

protected:
    void drawRect(cairo_t* cr, const Rect& rect) override;

private:
    long numberOfPages_ = 0;
    long currentPage_ = 0;
    std::function<void(long)> changed_;
};

} // namespace platform
