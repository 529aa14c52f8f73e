#pragma once

#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Image;

// A button of a navigation bar or toolbar: a title or an image, or a custom view, and an action;
// or a space between buttons, of a fixed width or sharing what the bar has left.
class BarButtonItem {
public:
    enum class Style { Plain = 0, Bordered = 1, Done = 2 };
    enum class Space { None, Fixed, Flexible };
    using Action = std::function<void(BarButtonItem&)>;

    static std::shared_ptr<BarButtonItem> flexibleSpace() {
        auto item = std::make_shared<BarButtonItem>();
        item->space_ = Space::Flexible;
        return item;
    }
    static std::shared_ptr<BarButtonItem> fixedSpace(double width) {
        auto item = std::make_shared<BarButtonItem>();
        item->space_ = Space::Fixed;
        item->width_ = width;
        return item;
    }

    BarButtonItem() = default;
    BarButtonItem(std::string title, Style style, Action action)
        : title_(std::move(title)), style_(style), action_(std::move(action)) {}
    explicit BarButtonItem(ViewPtr customView) : customView_(std::move(customView)) {}

    const std::string& title() const { return title_; }
    void setTitle(std::string title) {
        title_ = std::move(title);
        ScreenRefresh::request();
    }
    const std::shared_ptr<const Image>& image() const { return image_; }
    void setImage(std::shared_ptr<const Image> image) {
        image_ = std::move(image);
        ScreenRefresh::request();
    }
    Style style() const { return style_; }
    void setStyle(Style style) {
        style_ = style;
        ScreenRefresh::request();
    }
    const ViewPtr& customView() const { return customView_; }
    void setCustomView(ViewPtr view) {
        customView_ = std::move(view);
        ScreenRefresh::request();
    }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) {
        enabled_ = enabled;
        ScreenRefresh::request();
    }
    const ColorPtr& tintColor() const { return tintColor_; }
    void setTintColor(ColorPtr color) {
        tintColor_ = std::move(color);
        ScreenRefresh::request();
    }
    long tag() const { return tag_; }
    void setTag(long tag) { tag_ = tag; }
    void setAction(Action action) { action_ = std::move(action); }
    bool hasAction() const { return static_cast<bool>(action_); }
    Space space() const { return space_; }
    // A fixed space's width, or a button's own width (0: as wide as its content).
    double width() const { return width_; }
    void setWidth(double width) {
        width_ = width;
        ScreenRefresh::request();
    }

    // What a tap on the item does; nothing when it is disabled or a space.
    void trigger() {
        if (enabled_ && space_ == Space::None && action_) action_(*this);
    }

private:
    std::string title_;
    Style style_ = Style::Plain;
    Action action_;
    std::shared_ptr<const Image> image_;
    ViewPtr customView_;
    ColorPtr tintColor_;
    bool enabled_ = true;
    long tag_ = 0;
    Space space_ = Space::None;
    double width_ = 0;
};

using BarButtonItems = std::vector<std::shared_ptr<BarButtonItem>>;

// What a controller shows in the navigation bar while it is on top. Either side takes a row of
// items (spaces included), left to right; a side without a row shows its single item.
struct NavigationItem {
    std::string title;
    ViewPtr titleView;
    std::shared_ptr<BarButtonItem> leftBarButtonItem;
    std::shared_ptr<BarButtonItem> rightBarButtonItem;
    BarButtonItems leftBarButtonItems;
    BarButtonItems rightBarButtonItems;
    std::shared_ptr<BarButtonItem> backBarButtonItem;
    bool hidesBackButton = false;

    BarButtonItems leftItems() const { return sideItems(leftBarButtonItems, leftBarButtonItem); }
    BarButtonItems rightItems() const { return sideItems(rightBarButtonItems, rightBarButtonItem); }

private:
    static BarButtonItems sideItems(const BarButtonItems& row, const std::shared_ptr<BarButtonItem>& single) {
        if (!row.empty()) return row;
        return single ? BarButtonItems{single} : BarButtonItems{};
    }
};

} // namespace platform
