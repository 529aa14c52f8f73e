#pragma once

#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

#include <functional>
#include <memory>

namespace platform {

enum PopoverArrowDirection : unsigned {
    PopoverArrowDirectionUp = 1,
    PopoverArrowDirectionDown = 2,
    PopoverArrowDirectionLeft = 4,
    PopoverArrowDirectionRight = 8,
    PopoverArrowDirectionAny = 15,
    PopoverArrowDirectionUnknown = ~0u,
};

// The view drawn behind a popover's content, arrow included. Subclasses draw; the popover tells
// them the arrow's side and its offset from the middle of that side.
class PopoverBackgroundView : public View {
public:
    explicit PopoverBackgroundView(Rect frame = {}) : View(frame) {}
    std::string className() const override { return "UIPopoverBackgroundView"; }
    virtual unsigned arrowDirection() const { return direction_; }
    virtual void setArrowDirection(unsigned direction) { direction_ = direction; }
    virtual double arrowOffset() const { return offset_; }
    virtual void setArrowOffset(double offset) { offset_ = offset; }
    // What the class answers to the popover.
    virtual double arrowHeight() const { return 0; }
    virtual double arrowBase() const { return 0; }
    virtual EdgeInsets contentViewInsets() const { return {}; }

private:
    unsigned direction_ = PopoverArrowDirectionUnknown;
    double offset_ = 0;
};

class PopoverController;

class PopoverControllerDelegate {
public:
    virtual ~PopoverControllerDelegate() = default;
    // The user closed the popover (a tap outside it); not sent for dismissPopoverAnimated.
    virtual void popoverControllerDidDismissPopover(PopoverController&) {}
    // The popover is about to move (rotation, a change of the anchor view); both may be changed.
    virtual void popoverControllerWillRepositionPopoverToRect(PopoverController&, Rect&, ViewPtr&) {}
};

// Shows a controller's view next to an anchor rectangle, over a background view with an arrow
// pointing at the anchor. Headless: the popover is a view in the anchor view's window.
class PopoverController : public std::enable_shared_from_this<PopoverController> {
public:
    explicit PopoverController(ViewControllerPtr contentViewController);
    ~PopoverController();

    const ViewControllerPtr& contentViewController() const { return content_; }
    void setBackgroundViewFactory(std::function<std::shared_ptr<PopoverBackgroundView>()> factory) {
        backgroundFactory_ = std::move(factory);
    }
    Size popoverContentSize() const { return contentSize_; }
    void setPopoverContentSize(Size size) { contentSize_ = size; }
    std::shared_ptr<PopoverControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<PopoverControllerDelegate> delegate) { delegate_ = std::move(delegate); }

    void presentPopoverFromRect(const Rect& rect, const ViewPtr& inView, unsigned permittedArrowDirections, bool animated);
    void dismissPopoverAnimated(bool animated);
    bool isPopoverVisible() const { return container_ != nullptr; }
    unsigned popoverArrowDirection() const { return direction_; }
    // The view that holds background and content while the popover shows.
    const ViewPtr& containerView() const { return container_; }
    const std::shared_ptr<PopoverBackgroundView>& backgroundView() const { return background_; }

    // The user taps outside the popover: it closes and the delegate hears of it.
    void dismissByUser();
    // The platform moves the popover: the delegate may change the anchor first.
    void reposition();

private:
    void place();

    ViewControllerPtr content_;
    std::function<std::shared_ptr<PopoverBackgroundView>()> backgroundFactory_;
    Size contentSize_{320, 480};
    std::weak_ptr<PopoverControllerDelegate> delegate_;
    ViewPtr container_;
    std::shared_ptr<PopoverBackgroundView> background_;
    Rect anchor_;
    ViewPtr anchorView_;
    unsigned permitted_ = PopoverArrowDirectionAny;
    unsigned direction_ = PopoverArrowDirectionUnknown;
};

} // namespace platform
