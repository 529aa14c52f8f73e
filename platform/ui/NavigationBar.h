#pragma once

#include "platform/ui/AttributedString.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <vector>

namespace platform {

enum class BarStyle { Default = 0, Black = 1 };

// The bar at the top of a navigation controller: its style, the title of the top item and its
// left and right rows of items (laid out by BarItemRow from the edges kMargin in; a tap on an
// enabled button runs its action). A top item above another with no left items of its own shows
// the back arrow, which runs the item below's back button, else the bar's back action. appearance() is the app-wide prototype: every new bar starts
// with its style settings. A bar whose top meets the status bar in its window paints that strip
// too, opaque in its tint.
class NavigationBar : public View {
public:
    static constexpr double kHeight = 44;
    static constexpr double kMargin = 8;

    explicit NavigationBar(Rect frame = {});
    std::string className() const override { return "UINavigationBar"; }

    static std::shared_ptr<NavigationBar> appearance();
    static void resetForTesting(); // a fresh appearance prototype
    // The back arrow the bar shows, a chevron pointing left in TINT (white without one), for a
    // page whose own back button stands in for it.
    static std::shared_ptr<const Image> backChevron(const ColorPtr& tint);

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
    const TextAttributes& titleTextAttributes() const { return titleTextAttributes_; }
    void setTitleTextAttributes(TextAttributes attributes);

    // The items of the controllers on the navigation stack, bottom first.
    void setItems(std::vector<NavigationItem> items);
    const std::vector<NavigationItem>& items() const { return items_; }
    const NavigationItem* topItem() const { return items_.empty() ? nullptr : &items_.back(); }
    const NavigationItem* backItem() const { return items_.size() < 2 ? nullptr : &items_[items_.size() - 2]; }
    const std::shared_ptr<Label>& titleLabel() const { return titleLabel_; }
    // What the back arrow does when the item below has no back button of its own (its
    // navigation controller pops).
    void setBackAction(std::function<void()> action) { backAction_ = std::move(action); }
    // The back arrow while it shows, else null.
    std::shared_ptr<BarButtonItem> shownBackButton() const;
    // The top item's rows as last laid out: the items and their frames, parallel.
    const BarButtonItems& leftItems() const { return leftItems_; }
    const std::vector<Rect>& leftItemFrames() const { return leftFrames_; }
    const BarButtonItems& rightItems() const { return rightItems_; }
    const std::vector<Rect>& rightItemFrames() const { return rightFrames_; }

    void layoutSubviews() override;
    void drawRect(cairo_t* cr, const Rect& rect) override;
    void touchesEnded(const std::vector<Touch>& touches) override;
    std::string dumpState() const override;

private:
    struct PrototypeTag {};
    explicit NavigationBar(PrototypeTag);
    void applyStyle();

    BarStyle barStyle_ = BarStyle::Default;
    bool translucent_ = true;
    ColorPtr barTintColor_;
    TextAttributes titleTextAttributes_;
    std::vector<NavigationItem> items_;
    std::shared_ptr<Label> titleLabel_;
    std::function<void()> backAction_;
    std::shared_ptr<BarButtonItem> backButton_; // made once, shown while the top item wants it
    BarButtonItems leftItems_;
    BarButtonItems rightItems_;
    std::vector<Rect> leftFrames_;
    std::vector<Rect> rightFrames_;
};

} // namespace platform
