#pragma once

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/View.h"

#include <vector>

namespace platform {

// A bar of item buttons and spaces, laid out by BarItemRow between margins of kMargin. A tap on
// an enabled button runs its action; custom views become subviews in their place. Items are read
// live: a change to an item shows at the next layout and drawing. Main thread only.
class Toolbar : public View {
public:
    static constexpr double kHeight = 44;
    static constexpr double kMargin = 16; // the item edge margin bars are designed against

    explicit Toolbar(Rect frame = {});
    std::string className() const override { return "UIToolbar"; }

    BarStyle barStyle() const { return barStyle_; }
    void setBarStyle(BarStyle style) {
        barStyle_ = style;
        setNeedsDisplay();
    }
    bool isTranslucent() const { return translucent_; }
    void setTranslucent(bool translucent) {
        translucent_ = translucent;
        setNeedsDisplay();
    }
    const ColorPtr& barTintColor() const { return barTintColor_; }
    void setBarTintColor(ColorPtr color) {
        barTintColor_ = std::move(color);
        setNeedsDisplay();
    }

    const BarButtonItems& items() const { return items_; }
    // Headless, the animated change lands at once.
    void setItems(BarButtonItems items, bool animated = false);
    // The frame of each item as last laid out, parallel to items().
    const std::vector<Rect>& itemFrames() const { return itemFrames_; }

    void layoutSubviews() override;
    void drawRect(cairo_t* cr, const Rect& rect) override;
    void touchesEnded(const std::vector<Touch>& touches) override;
    std::string dumpState() const override;

private:
    BarStyle barStyle_ = BarStyle::Default;
    bool translucent_ = true;
    ColorPtr barTintColor_;
    BarButtonItems items_;
    std::vector<Rect> itemFrames_;
    std::vector<ViewPtr> customViews_;
};

} // namespace platform
