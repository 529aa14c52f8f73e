#pragma once

#include "platform/system/AttachedValues.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewControllerTransitioning.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class NavigationController;
class Window;
class ViewController;
using ViewControllerPtr = std::shared_ptr<ViewController>;

enum class ModalPresentationStyle {
    FullScreen = 0,
    PageSheet = 1,
    FormSheet = 2,
    CurrentContext = 3,
    Custom = 4,
    OverFullScreen = 5,
    OverCurrentContext = 6,
    Popover = 7,
};

// The interface orientations a controller supports, as a mask.
enum InterfaceOrientationMask : unsigned {
    InterfaceOrientationMaskPortrait = 1u << 1,
    InterfaceOrientationMaskPortraitUpsideDown = 1u << 2,
    InterfaceOrientationMaskLandscapeRight = 1u << 3,
    InterfaceOrientationMaskLandscapeLeft = 1u << 4,
    InterfaceOrientationMaskLandscape = (1u << 3) | (1u << 4),
    InterfaceOrientationMaskAllButUpsideDown = (1u << 1) | (1u << 3) | (1u << 4),
};

// How a modal presentation looks on screen.
enum class ModalTransitionStyle { CoverVertical = 0, FlipHorizontal = 1, CrossDissolve = 2, PartialCurl = 3 };

// Manages one view and its life cycle. A controller's view is made on first use (loadView, then
// viewDidLoad). It appears when its view enters a visible window and disappears when it leaves,
// with will/did calls in the platform's order; child controllers, navigation and presentation
// move views and so drive the same calls.
// Extensions keep their per-controller values in its attached values.
class ViewController : public std::enable_shared_from_this<ViewController>, public AttachedValues {
public:
    enum class AppearanceState { Disappeared, Appearing, Appeared, Disappearing };

    ViewController();
    virtual ~ViewController();
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    virtual std::string className() const { return "UIViewController"; }

    // The view, loaded on first use.
    ViewPtr view();
    bool isViewLoaded() const { return view_ != nullptr; }
    void setView(ViewPtr view);
    ViewPtr viewIfLoaded() const { return view_; }

    // Life cycle, for subclasses.
    virtual void loadView(); // a plain view of the screen's size that follows its superview's size
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool animated) {}
    virtual void viewDidAppear(bool animated) {}
    virtual void viewWillDisappear(bool animated) {}
    virtual void viewDidDisappear(bool animated) {}
    virtual void viewWillLayoutSubviews() {}
    virtual void viewDidLayoutSubviews() {}

    AppearanceState appearanceState() const { return appearanceState_; }
    bool isVisible() const { return appearanceState_ == AppearanceState::Appeared; }

    const std::string& title() const { return title_; }
    virtual void setTitle(std::string title);
    NavigationItem& navigationItem() { return navigationItem_; }

    // Containment.
    ViewControllerPtr parentViewController() const { return parent_.lock(); }
    const std::vector<ViewControllerPtr>& childViewControllers() const { return children_; }
    void addChildViewController(const ViewControllerPtr& child);
    void removeFromParentViewController();
    virtual void willMoveToParentViewController(ViewController* parent) {}
    virtual void didMoveToParentViewController(ViewController* parent) {}
    // The nearest navigation controller above this one.
    std::shared_ptr<NavigationController> navigationController() const;
    // How far the shown navigation bar reaches down over this controller's view (0 when the
    // view starts below it, or there is none).
    double topLayoutGuideLength() const;

    // Modal presentation. The presenting controller is the outermost ancestor of the receiver;
    // presenting fails (false, no completion) while it already presents one or is not in a window.
    // An animated presentation or dismissal holds the screen's touches for as long as a phone's
    // transition runs (kModalTransitionDuration, or a custom animator's duration).
    static constexpr double kModalTransitionDuration = 0.3;
    bool presentViewController(const ViewControllerPtr& controller, bool animated, const std::function<void()>& completion = {});
    // Dismisses what this controller (or its ancestor) presents, else this controller itself.
    void dismissViewControllerAnimated(bool animated, const std::function<void()>& completion = {});
    ViewControllerPtr presentedViewController() const;
    ViewControllerPtr presentingViewController() const;
    ModalTransitionStyle modalTransitionStyle() const { return modalTransitionStyle_; }
    void setModalTransitionStyle(ModalTransitionStyle style) { modalTransitionStyle_ = style; }
    // What the screen supports and whether it hides the status bar.
    virtual unsigned supportedInterfaceOrientations() const { return InterfaceOrientationMaskAllButUpsideDown; }
    virtual bool prefersStatusBarHidden() const { return false; }
    // A rotation of the interface, told to the controller shown (orientations as StatusBar's).
    virtual void willRotateToInterfaceOrientation(long orientation, double duration) {}
    virtual void didRotateFromInterfaceOrientation(long fromOrientation) {}
    ModalPresentationStyle modalPresentationStyle() const { return modalPresentationStyle_; }
    void setModalPresentationStyle(ModalPresentationStyle style) { modalPresentationStyle_ = style; }
    Size preferredContentSize() const { return preferredContentSize_; }
    void setPreferredContentSize(Size size) { preferredContentSize_ = size; }
    // Asked for the animators of a custom-style presentation; held weakly.
    std::shared_ptr<ViewControllerTransitioningDelegate> transitioningDelegate() const { return transitioningDelegate_.lock(); }
    void setTransitioningDelegate(std::weak_ptr<ViewControllerTransitioningDelegate> delegate) {
        transitioningDelegate_ = std::move(delegate);
    }
    // True while a custom transition that presents or dismisses this controller runs; a
    // dismissed controller also answers true in its viewWillDisappear and viewDidDisappear.
    bool isBeingPresented() const { return beingPresented_; }
    bool isBeingDismissed() const { return beingDismissed_; }

    // Appearance calls, for containers that move views themselves.
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();

    // Runs change while the controllers of the views that leave or enter a visible window
    // go through their appearance calls (will ... before, did ... after).
    static void transitionForMove(View& root, Window* oldWindow, Window* newWindow, const std::function<void()>& change);
    static void transitionForVisibility(View& root, bool appearing, const std::function<void()>& change);
    static void transition(const std::vector<View*>& leaving, const std::vector<View*>& entering, bool animated,
                           const std::function<void()>& change);

protected:
    // For containers that keep their children in an order of their own.
    std::vector<ViewControllerPtr>& mutableChildViewControllers() { return children_; }
    // The frame a presented controller's view takes in the window.
    virtual Rect frameForPresentation(const Rect& windowBounds) const;

private:
    void dismissPresented(bool animated, const std::function<void()>& completion);
    bool presentWithAnimator(const ViewControllerPtr& controller, Window& window, bool animated,
                             const std::function<void()>& completion);
    bool dismissWithAnimator(bool animated, const std::function<void()>& completion);
    ViewController* presentationRoot();

    ViewPtr view_;
    std::string title_;
    NavigationItem navigationItem_;
    AppearanceState appearanceState_ = AppearanceState::Disappeared;
    bool transitionAppearing_ = false;
    bool transitionAnimated_ = false;

    std::weak_ptr<ViewController> parent_;
    std::vector<ViewControllerPtr> children_;

    ViewControllerPtr presented_;
    std::weak_ptr<ViewController> presenting_;
    std::weak_ptr<View> presenterSuperview_; // where the hidden presenter's view goes back
    std::size_t presenterIndex_ = 0;
    bool presenterRemoved_ = false;
    ModalPresentationStyle modalPresentationStyle_ = ModalPresentationStyle::FullScreen;
    ModalTransitionStyle modalTransitionStyle_ = ModalTransitionStyle::CoverVertical;
    Size preferredContentSize_;
    std::weak_ptr<ViewControllerTransitioningDelegate> transitioningDelegate_;
    ViewPtr presentationContainer_; // a custom presentation's container view, while presented
    std::shared_ptr<ViewControllerContextTransitioning> runningTransition_;
    bool beingPresented_ = false;
    bool beingDismissed_ = false;
};

} // namespace platform
