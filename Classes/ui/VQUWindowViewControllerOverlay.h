#pragma once

#include "platform/ui/View.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// One view of an overlay shown above the whole window.
class VQUOverlayItem {
public:
    static std::shared_ptr<VQUOverlayItem> itemWithView(platform::ViewPtr view) {
        return std::make_shared<VQUOverlayItem>(std::move(view));
    }
    explicit VQUOverlayItem(platform::ViewPtr view) : overlayItemView_(std::move(view)) {}

    const platform::ViewPtr& overlayItemView() const { return overlayItemView_; }
    void setOverlayItemView(platform::ViewPtr view) { overlayItemView_ = std::move(view); }
    const std::optional<std::string>& identifier() const { return identifier_; }
    void setIdentifier(std::optional<std::string> identifier) { identifier_ = std::move(identifier); }
    long tag() const { return tag_; }
    void setTag(long tag) { tag_ = tag; }
    // Touches inside the item's frame reach what lies below.
    bool passthroughTouches() const { return passthroughTouches_; }
    void setPassthroughTouches(bool value) { passthroughTouches_ = value; }

private:
    platform::ViewPtr overlayItemView_;
    std::optional<std::string> identifier_;
    long tag_ = 0;
    bool passthroughTouches_ = false;
};

class VQUWindowViewControllerOverlay;

class VQUWindowViewControllerOverlayDelegate {
public:
    virtual ~VQUWindowViewControllerOverlayDelegate() = default;
    // The window controller places an item: the delegate may change the rectangle (the item
    // view's frame on entry) and the view whose coordinates it is in (the overlay container).
    virtual void overlayWillRepositionOverlayItem(VQUWindowViewControllerOverlay& overlay, VQUOverlayItem& item,
                                                  platform::Rect& rect, platform::ViewPtr& inView) = 0;
    virtual void overlayWillDismissByCancellationPolicy(VQUWindowViewControllerOverlay&, unsigned long) {}
    virtual void overlayDidDismissByCancellationPolicy(VQUWindowViewControllerOverlay&, unsigned long) {}
};

// A group of views shown above the window, and how touches dismiss it (cancellationPolicy):
// 0 items take their touches; 1 also dismisses on a touch outside every item; 2 also dismisses
// on a touch on an item that passes touches through; any other value lets every touch through.
class VQUWindowViewControllerOverlay {
public:
    struct TouchDisposition {
        bool takenByOverlay = false; // else the touch reaches what lies below
        bool dismisses = false;
    };

    VQUWindowViewControllerOverlay(std::vector<std::shared_ptr<VQUOverlayItem>> items,
                                   std::weak_ptr<VQUWindowViewControllerOverlayDelegate> delegate,
                                   unsigned long cancellationPolicy)
        : overlayItems_(std::move(items)), cancellationPolicy_(cancellationPolicy), delegate_(std::move(delegate)) {}

    const std::vector<std::shared_ptr<VQUOverlayItem>>& overlayItems() const { return overlayItems_; }
    void setOverlayItems(std::vector<std::shared_ptr<VQUOverlayItem>> items) { overlayItems_ = std::move(items); }
    unsigned long cancellationPolicy() const { return cancellationPolicy_; }
    void setCancellationPolicy(unsigned long policy) { cancellationPolicy_ = policy; }
    std::shared_ptr<VQUWindowViewControllerOverlayDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<VQUWindowViewControllerOverlayDelegate> d) { delegate_ = std::move(d); }

    // The item a touch belongs to: the first whose view frame contains the point, given in the
    // coordinates of the items' superview.
    std::shared_ptr<VQUOverlayItem> itemAtPoint(platform::Point point) const;
    // What the window controller does with a touch at the point.
    TouchDisposition dispositionOfTouchAtPoint(platform::Point point) const;

private:
    std::vector<std::shared_ptr<VQUOverlayItem>> overlayItems_;
    unsigned long cancellationPolicy_;
    std::weak_ptr<VQUWindowViewControllerOverlayDelegate> delegate_;
};
