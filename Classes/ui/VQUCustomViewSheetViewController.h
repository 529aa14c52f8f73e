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
// over a dimmed screen. Presented in the custom style as its own transitioning delegate and
// animator, it slides up on presenting and down on dismissing, and tells its delegate how it
// was closed. Main thread only.
class VQUCustomViewSheetViewController : public platform::ViewController,
                                         public platform::ViewControllerTransitioningDelegate,
                                         public platform::ViewControllerAnimatedTransitioning {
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
    // The dimming view of the last presentation (in its container view; tag kDimmingViewTag).
    const platform::ViewPtr& dimmingView() const { return dimmingView_; }

    // Presents the sheet from the controller, animated.
    bool presentFrom(platform::ViewController& presenter);
    // Dismisses the sheet, then runs the completion.
    void dismissSheet(bool animated, std::function<void()> completion = {});
    void cancelButtonTapped();
    void reportDismissal(const std::optional<platform::Value>& returnObject);

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

    std::shared_ptr<platform::ViewControllerAnimatedTransitioning>
    animationControllerForPresentedController(platform::ViewController&, platform::ViewController&,
                                              platform::ViewController&) override;
    std::shared_ptr<platform::ViewControllerAnimatedTransitioning>
    animationControllerForDismissedController(platform::ViewController&) override;
    double transitionDuration(const platform::ViewControllerContextTransitioning*) const override { return kDuration; }
    // Presents when the controller it goes to is being presented, else dismisses.
    void animateTransition(platform::ViewControllerContextTransitioning& context) override;

private:
    void animatePresentation(platform::ViewControllerContextTransitioning& context);
    void animateDismissal(platform::ViewControllerContextTransitioning& context);

    platform::ViewControllerPtr customViewController_;
    std::weak_ptr<VQUCustomViewSheetViewControllerDelegate> delegate_;
    std::shared_ptr<platform::Button> cancelButton_;
    std::shared_ptr<platform::Button> backgroundCancelButton_;
    platform::ViewPtr dimmingView_;
};
