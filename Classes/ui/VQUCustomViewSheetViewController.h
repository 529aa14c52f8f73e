#pragma once

#include "platform/foundation/Value.h"
#include "platform/ui/Button.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <optional>

class VQUCustomViewSheetViewController;

// Adopted by every controller a sheet hosts: it keeps its sheet weakly and may want a height.
class VQUCustomViewControllerParentSheetViewController {
public:
    virtual ~VQUCustomViewControllerParentSheetViewController() = default;
    virtual std::shared_ptr<VQUCustomViewSheetViewController> parentSheetViewController() const = 0;
    virtual void setParentSheetViewController(std::weak_ptr<VQUCustomViewSheetViewController> sheet) = 0;
    // None: the height of the hosted view's bounds.
    virtual std::optional<double> preferredHeight() const { return std::nullopt; }
};

class VQUCustomViewSheetViewControllerDelegate {
public:
    virtual ~VQUCustomViewSheetViewControllerDelegate() = default;
    // Nothing for a cancel, else what the hosted controller chose.
    virtual void dismissed(VQUCustomViewSheetViewController& sheet, const std::optional<platform::Value>& returnObject) = 0;
};

// A bottom sheet: the hosted controller as a rounded card above a full-width cancel button,
// over a dimmed screen. It slides up on presenting and down on dismissing, and tells its
// delegate how it was closed. Main thread only.
class VQUCustomViewSheetViewController : public platform::ViewController {
public:
    static constexpr double kDuration = 0.4;
    static constexpr double kDimmedAlpha = 0.7;
    static constexpr long kDimmingViewTag = 1;

    // The hosted controller must adopt VQUCustomViewControllerParentSheetViewController; none
    // makes an empty sheet.
    static std::shared_ptr<VQUCustomViewSheetViewController> initWithCustomViewController(platform::ViewControllerPtr hosted);
    std::string className() const override { return "VQUCustomViewSheetViewController"; }

    const platform::ViewControllerPtr& customViewController() const { return customViewController_; }
    void setDelegate(std::weak_ptr<VQUCustomViewSheetViewControllerDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<platform::Button>& cancelButton();
    const std::shared_ptr<platform::Button>& backgroundCancelButton();
    const platform::ViewPtr& dimmingView() const { return dimmingView_; }

    // Presents the sheet from the controller, sliding up over the dimmed screen.
    bool presentFrom(platform::ViewController& presenter);
    // Slides the sheet down and away, then runs the completion.
    void dismissSheet(bool animated, std::function<void()> completion = {});
    void cancelButtonTapped();
    void reportDismissal(const std::optional<platform::Value>& returnObject);

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

private:
    platform::ViewControllerPtr customViewController_;
    std::weak_ptr<VQUCustomViewSheetViewControllerDelegate> delegate_;
    std::shared_ptr<platform::Button> cancelButton_;
    std::shared_ptr<platform::Button> backgroundCancelButton_;
    platform::ViewPtr dimmingView_;
    platform::ViewPtr card_; // what slides: the cancel button and the card
};
