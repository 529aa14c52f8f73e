#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/PopoverController.h"
#include "platform/ui/View.h"

#include <memory>

class VQUSheet;

// The sheet's content area: a clear view that holds the caller's view; it is what slides.
class VQUSheetContentView : public platform::View {
public:
    using View::View;
    std::string className() const override { return "VQUSheetContentView"; }
};

class VQUSheetDelegate {
public:
    virtual ~VQUSheetDelegate() = default;
    // The user dismissed the sheet (a tap outside the content, the screen reader's dismiss
    // button, or the popover closed by the user).
    virtual void sheetViewDidDismiss(VQUSheet&) {}
    virtual void sheetViewWillRepositionPopoverToRect(VQUSheet&, platform::Rect&, platform::ViewPtr&) {}
};

// Shows a caller's view anchored to a rectangle of the screen and takes it away when the user
// taps elsewhere. On a phone-type interface a full-window overlay whose content slides out from
// behind the anchor's top edge (direction 0 down, 1 up) and dims the screen on the content's
// side; on a pad-type interface a popover. A new sheet for every presentation. Main thread only.
class VQUSheet : public platform::View, public platform::PopoverControllerDelegate {
public:
    static std::shared_ptr<VQUSheet> initWithContentView(platform::ViewPtr contentView);
    explicit VQUSheet(platform::ViewPtr contentView);
    std::string className() const override { return "VQUSheet"; }

    void presentSheetFromRect(const platform::Rect& rect, const platform::ViewPtr& inView, unsigned permittedArrowDirections,
                              unsigned long appearanceDirection, bool animated);
    // No word to the delegate; isShowing is NO when this returns, also while the slide runs.
    void dismissSheetAnimated(bool animated);
    bool isShowing() const { return isShowing_; }

    std::shared_ptr<VQUSheetDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<VQUSheetDelegate> d) { delegate_ = std::move(d); }
    const platform::ViewPtr& contentView() const { return contentView_; }
    const std::shared_ptr<VQUSheetContentView>& sheetContentViewIPhone() const { return sheetContentViewIPhone_; }
    const platform::ViewPtr& dimmedView() const { return dimmedView_; }
    const std::shared_ptr<platform::Button>& accessibilityDismissButton() const { return accessibilityDismissButton_; }
    const std::shared_ptr<platform::PopoverController>& popoverControllerIPad() const { return popoverControllerIPad_; }

    void addAccessibilityDismissButtonForAppearanceDirection(unsigned long direction);
    void removeAccessibilityDismissButton();
    void accessibilityTap();

    void touchesBegan(const std::vector<platform::Touch>& touches) override;
    void touchesMoved(const std::vector<platform::Touch>&) override {}
    void touchesEnded(const std::vector<platform::Touch>& touches) override;
    void touchesCancelled(const std::vector<platform::Touch>&) override {}

    void popoverControllerDidDismissPopover(platform::PopoverController&) override;
    void popoverControllerWillRepositionPopoverToRect(platform::PopoverController&, platform::Rect&, platform::ViewPtr&) override;

private:
    bool isPad() const;
    platform::ViewPtr rootView() const;
    void presentOnPhone(const platform::Rect& rect, const platform::ViewPtr& inView, bool animated);
    void presentOnPad(const platform::Rect& rect, const platform::ViewPtr& inView, unsigned arrows, bool animated);
    void finishSlideIn();

    platform::ViewPtr contentView_;
    std::weak_ptr<VQUSheetDelegate> delegate_;
    std::shared_ptr<VQUSheetContentView> sheetContentViewIPhone_;
    std::shared_ptr<platform::PopoverController> popoverControllerIPad_;
    platform::ViewPtr dimmedView_;
    std::shared_ptr<platform::Button> accessibilityDismissButton_;
    platform::Rect fromRect_;
    unsigned long appearanceDirection_ = 0;
    bool isShowing_ = false;
    bool shouldDismissOnceTouchesEnd_ = false;
    bool pad_ = false;
};
