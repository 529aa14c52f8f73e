#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>
#include <vector>

class VQUTabsViewDelegate {
public:
    virtual ~VQUTabsViewDelegate() = default;
    virtual void selectedTabChangedWithNewSelectedIndex(long index) {}
};

// A horizontal strip of text tabs that scrolls sideways when they do not fit; the selected tab
// carries a marker line, separators stand between tabs. A tap selects with a short fade,
// scrolls the tab into view and tells the delegate. Main thread only.
class VQUTabsView : public platform::View {
public:
    // One tab: its title button, selection marker and side separators.
    class VQUTabView : public platform::View {
    public:
        static constexpr double kSelectedViewHeight = 2;
        static constexpr double kSideBorderLengthScale = 2.0 / 3.0;
        static constexpr double kSideBorderWidth = 1;
        static std::shared_ptr<VQUTabView> create(platform::Rect frame);
        using View::View;
        std::string className() const override { return "VQUTabsView.VQUTabView"; }
        std::shared_ptr<platform::Button> textButton;
        platform::ViewPtr selectedView, leftBorder, rightBorder;

    protected:
        void layoutSubviews() override;
    };

    static std::shared_ptr<VQUTabsView> create(platform::Rect frame);
    using View::View;
    std::string className() const override { return "VQUTabsView"; }

    // The tabs' widths in a strip this wide: the free space shared out while the remaining
    // natural widths fit, natural widths from the first that no longer fits.
    static std::vector<double> tabWidths(const std::vector<double>& naturalWidths, double stripWidth);

    const std::vector<std::string>& tabsText() const { return tabsText_; }
    void setTabsText(std::vector<std::string> texts);
    std::size_t selectedIndex() const { return selectedIndex_; }
    void setSelectedIndex(std::size_t index);
    void setSelectedIndexAnimated(std::size_t index, bool animated);
    void setTextFont(platform::FontPtr font);
    void setSelectedTextFont(platform::FontPtr font);
    void setTextColor(platform::ColorPtr color);
    void setSelectedTextColor(platform::ColorPtr color);
    void setBorderColor(platform::ColorPtr color);
    void setSelectedColor(platform::ColorPtr color);
    void setDelegate(std::weak_ptr<VQUTabsViewDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<platform::ScrollView>& scrollView() const { return scrollView_; }
    const std::vector<std::shared_ptr<VQUTabView>>& tabViewArray() const { return tabViewArray_; }

    void tabTapped(platform::Button& button);
    void layoutSubviews() override;

private:
    std::vector<std::string> tabsText_;
    platform::FontPtr textFont_ = platform::Font::systemFontOfSize(17);
    platform::FontPtr selectedTextFont_ = platform::Font::boldSystemFontOfSize(17);
    platform::ColorPtr textColor_ = platform::Color::lightGrayColor();
    platform::ColorPtr selectedTextColor_ = platform::Color::whiteColor();
    platform::ColorPtr borderColor_ = platform::Color::lightGrayColor();
    platform::ColorPtr selectedColor_ = platform::Color::colorWithRed(1, 0.5, 0, 1);
    std::size_t selectedIndex_ = 0; // full size: no wrap past 255 tabs
    std::weak_ptr<VQUTabsViewDelegate> delegate_;
    std::shared_ptr<platform::ScrollView> scrollView_;
    std::vector<std::shared_ptr<VQUTabView>> tabViewArray_;
};
