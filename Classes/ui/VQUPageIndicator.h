#pragma once

#include "platform/ui/View.h"

#include <optional>

// Page dots: one per page, the current one in the selected tint. The width follows the count.
class VQUPageIndicator : public platform::View {
public:
    static constexpr double kDotSize = 5, kDotGap = 6;

    VQUPageIndicator();
    std::string className() const override { return "VQUPageIndicator"; }

    const std::optional<long>& pageCount() const { return pageCount_; }
    void setPageCount(std::optional<long> count);
    // Meaningful once the count is set.
    const std::optional<long>& currentPage() const { return currentPage_; }
    void setCurrentPage(std::optional<long> page);
    // The width of the dots of the count.
    double dotsWidth() const;

    platform::ColorPtr selectedTint() const { return selected_; }
    platform::ColorPtr unselectedColor() const { return unselected_; }
    std::string dumpState() const override;

protected:
    void drawRect(cairo_t* cr, const platform::Rect& rect) override;

private:
    std::optional<long> pageCount_;
    std::optional<long> currentPage_;
    platform::ColorPtr selected_;
    platform::ColorPtr unselected_;
};
