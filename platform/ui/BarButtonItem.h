#pragma once

#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <string>

namespace platform {

class Image;

// A button of a navigation bar or toolbar: a title or an image, or a custom view, and an action.
class BarButtonItem {
public:
    enum class Style { Plain = 0, Bordered = 1, Done = 2 };
    using Action = std::function<void(BarButtonItem&)>;

    BarButtonItem() = default;
    BarButtonItem(std::string title, Style style, Action action)
        : title_(std::move(title)), style_(style), action_(std::move(action)) {}
    explicit BarButtonItem(ViewPtr customView) : customView_(std::move(customView)) {}

    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }
    const std::shared_ptr<const Image>& image() const { return image_; }
    void setImage(std::shared_ptr<const Image> image) { image_ = std::move(image); }
    Style style() const { return style_; }
    void setStyle(Style style) { style_ = style; }
    const ViewPtr& customView() const { return customView_; }
    void setCustomView(ViewPtr view) { customView_ = std::move(view); }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    const ColorPtr& tintColor() const { return tintColor_; }
    void setTintColor(ColorPtr color) { tintColor_ = std::move(color); }
    long tag() const { return tag_; }
    void setTag(long tag) { tag_ = tag; }
    void setAction(Action action) { action_ = std::move(action); }

    // What a tap on the item does; nothing when it is disabled.
    void trigger() {
        if (enabled_ && action_) action_(*this);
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
};

// What a controller shows in the navigation bar while it is on top.
struct NavigationItem {
    std::string title;
    ViewPtr titleView;
    std::shared_ptr<BarButtonItem> leftBarButtonItem;
    std::shared_ptr<BarButtonItem> rightBarButtonItem;
    std::shared_ptr<BarButtonItem> backBarButtonItem;
    bool hidesBackButton = false;
};

} // namespace platform
