/*
 * Runs a view controller's life: loading its view, moving through the appearance states, and
 * presenting or dismissing other controllers. View changes are wrapped in transition, which
 * collects the affected controllers, sends their will calls, runs the change and then sends their
 * did calls. Presentation links sit on the outermost ancestor: presented_ owns the shown
 * controller, while presenting_ points back weakly. A custom style first tries an animator, whose
 * context reports the end through a closure; without an animator the plain path does the work
 * before it returns. Controllers must be owned by a shared_ptr, because shared_from_this is used
 * throughout.
 */
#include "platform/ui/ViewController.h"

#include "platform/system/Device.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenTrace.h"
#include "platform/ui/Window.h"

#include <algorithm>

namespace platform {

namespace {

// The controllers whose views lie in the tree, outermost first, that are in the given state.
void collect(View& root, ViewController::AppearanceState state, std::vector<ViewControllerPtr>& out) {
    // A view replaced through setView can still name its controller, so the view must also be the
    // controller's current one. viewIfLoaded makes that check without loading anything. A
    // controller that does not match is left out, but its subviews are still searched.
    if (ViewControllerPtr controller = root.viewController();
        controller && controller->viewIfLoaded().get() == &root && controller->appearanceState() == state)
        out.push_back(controller);
    for (const ViewPtr& subview : root.subviews()) collect(*subview, state, out);
}

bool isPad() { return Device::userInterfaceIdiom() == UserInterfaceIdiom::Pad; }

} // namespace

ViewController::ViewController() = default;
ViewController::~ViewController() = default;

// If an override of loadView leaves no view, the base version supplies one, so the result is not
// null. view_ is set before viewDidLoad runs, so calling view() from there returns the same view.
// An override of loadView must not call view() before it has set one, or loading would start
// again.
ViewPtr ViewController::view() {
    if (!view_) {
        loadView();
        if (!view_) ViewController::loadView();
        view_->setViewController(shared_from_this());
        viewDidLoad();
    }
    return view_;
}

// Does not call viewDidLoad. After a null view, the next view() loads afresh and calls viewDidLoad
// again.
void ViewController::setView(ViewPtr view) {
    view_ = std::move(view);
    if (view_) view_->setViewController(shared_from_this());
}

void ViewController::loadView() {
    auto view = std::make_shared<View>(Screen::bounds());
    view->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    setView(view);
}

void ViewController::setTitle(std::string title) {
    title_ = std::move(title);
    navigationItem_.title = title_;
    if (auto navigation = navigationController()) navigation->refreshNavigationBar();
}

// Null, the controller itself and a present child are ignored, so a child is not listed twice. The
// child leaves its old parent first, which sends it didMoveToParentViewController(nullptr), and
// then hears willMove before it is listed. The matching didMove with the new parent is not sent
// here. Children are owned by the parent and point back weakly, so no ownership cycle arises.
void ViewController::addChildViewController(const ViewControllerPtr& child) {
    if (!child || child.get() == this || child->parent_.lock().get() == this) return;
    child->removeFromParentViewController();
    child->willMoveToParentViewController(this);
    children_.push_back(child);
    child->parent_ = weak_from_this();
}

void ViewController::removeFromParentViewController() {
    ViewControllerPtr parent = parent_.lock();
    if (!parent) return;
    // The parent's list may hold the last reference to this controller; without this one, erasing
    // the entry could destroy it before the remaining lines run.
    ViewControllerPtr keep = shared_from_this();
    auto& siblings = parent->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), keep), siblings.end());
    parent_.reset();
    didMoveToParentViewController(nullptr);
}

// The search starts at the parent, so a navigation controller does not find itself.
std::shared_ptr<NavigationController> ViewController::navigationController() const {
    for (ViewControllerPtr p = parent_.lock(); p; p = p->parent_.lock())
        if (auto navigation = std::dynamic_pointer_cast<NavigationController>(p)) return navigation;
    return nullptr;
}

double ViewController::topLayoutGuideLength() const {
    auto navigation = navigationController();
    if (!navigation || !view_ || navigation->isNavigationBarHidden()) return 0;
    auto bar = navigation->navigationBar();
    if (!bar || bar->isHidden() || !bar->superview()) return 0;
    // The bar's frame is in its superview's coordinates, so both points are converted to one
    // common space before they are compared. A bar ending at 64 over a view starting at 0 gives
    // 64; a view starting at 64 or lower on the screen gives 0.
    const Point barBottom = bar->superview()->convertPointToView({0, bar->frame().maxY()}, nullptr);
    const Point viewTop = view_->convertPointToView({0, 0}, nullptr);
    return std::max(0.0, barBottom.y - viewTop.y);
}

void ViewController::beginAppearanceTransition(bool appearing, bool animated) {
    const AppearanceState target = appearing ? AppearanceState::Appearing : AppearanceState::Disappearing;
    const AppearanceState settled = appearing ? AppearanceState::Appeared : AppearanceState::Disappeared;
    // Repeated calls in the same direction do nothing, so will calls are not doubled. The opposite
    // direction is accepted midway: a controller that is Appearing can turn to Disappearing and
    // then gets no viewDidAppear.
    if (appearanceState_ == target || appearanceState_ == settled) return;
    // The state changes before the callback, so a nested call in the same direction from inside it
    // returns early.
    appearanceState_ = target;
    transitionAnimated_ = animated;
    if (appearing)
        viewWillAppear(animated);
    else
        viewWillDisappear(animated);
}

// Finishes whichever direction was begun last, with the animated flag saved then. In a settled
// state it does nothing.
void ViewController::endAppearanceTransition() {
    if (appearanceState_ == AppearanceState::Appearing) {
        appearanceState_ = AppearanceState::Appeared;
        viewDidAppear(transitionAnimated_);
    } else if (appearanceState_ == AppearanceState::Disappearing) {
        appearanceState_ = AppearanceState::Disappeared;
        viewDidDisappear(transitionAnimated_);
    }
}

void ViewController::transition(const std::vector<View*>& leaving, const std::vector<View*>& entering, bool animated,
                                const std::function<void()>& change) {
    // Both lists are filled before any callback runs and hold strong references, so the
    // controllers outlive whatever change does to the tree. If change comes back here through
    // transitionForMove, these controllers are already Appearing or Disappearing and are not
    // collected a second time.
    std::vector<ViewControllerPtr> out, in;
    for (View* view : leaving)
        if (view) collect(*view, AppearanceState::Appeared, out);
    for (View* view : entering)
        if (view) collect(*view, AppearanceState::Disappeared, in);
    for (auto& c : out) c->beginAppearanceTransition(false, animated);
    // A screen that goes ends its editing, as on the phone: the field's delegate hears the end
    // and keeps what was typed.
    for (auto& c : out)
        if (c->view_) c->view_->endEditing(true);
    for (auto& c : in) c->beginAppearanceTransition(true, animated);
    change();
    for (auto& c : out) c->endAppearanceTransition();
    for (auto& c : in) c->endAppearanceTransition();
}

void ViewController::transitionForMove(View& root, Window* oldWindow, Window* newWindow, const std::function<void()>& change) {
    const bool before = oldWindow && !oldWindow->isHidden();
    const bool after = newWindow && !newWindow->isHidden();
    // What counts is being in a window that is not hidden. A move between two shown windows, or
    // from a hidden window to none, just runs change without appearance calls.
    if (before == after) return change();
    transition(before ? std::vector<View*>{&root} : std::vector<View*>{},
               after ? std::vector<View*>{&root} : std::vector<View*>{}, false, change);
}

void ViewController::transitionForVisibility(View& root, bool appearing, const std::function<void()>& change) {
    transition(appearing ? std::vector<View*>{} : std::vector<View*>{&root},
               appearing ? std::vector<View*>{&root} : std::vector<View*>{}, false, change);
}

// Returns this controller when it has no parent. The pointer does not own the root, so it is good
// only while something else keeps the tree alive.
ViewController* ViewController::presentationRoot() {
    ViewController* root = this;
    while (ViewControllerPtr p = root->parent_.lock()) root = p.get();
    return root;
}

Rect ViewController::frameForPresentation(const Rect& windowBounds) const {
    const bool sheet = modalPresentationStyle_ == ModalPresentationStyle::FormSheet ||
                       modalPresentationStyle_ == ModalPresentationStyle::PageSheet;
    if (!sheet || !isPad()) return windowBounds;
    // The preferred size is used once its width is positive. With the default size in a 1024 by
    // 768 window, the origin is 512 - 270 = 242 and 384 - 310 = 74.
    Size size = preferredContentSize_.width > 0 ? preferredContentSize_ : Size{540, 620};
    return {windowBounds.midX() - size.width / 2, windowBounds.midY() - size.height / 2, size.width, size.height};
}

bool ViewController::presentViewController(const ViewControllerPtr& controller, bool animated,
                                           const std::function<void()>& completion) {
    ViewController* root = presentationRoot();
    // The controller must be free: not already presented and not a child of another. To stack a
    // further screen, the call has to come from the presented controller or one of its
    // descendants, since this root already has one.
    if (!controller || root->presented_ || !controller->presenting_.expired() || controller->parentViewController()) return false;
    Window* window = root->view_ ? root->view_->window() : nullptr;
    if (!window) return false;
    // An animated screen is told once its transition has put it in place.
    std::weak_ptr<ViewController> weakShown = controller;
    // Captured weakly because a custom transition's context, which the controller itself owns,
    // ends up holding this closure; a strong capture would keep the controller alive through
    // itself.
    auto inPlace = [weakShown, completion] {
        if (auto shown = weakShown.lock()) ScreenTrace::screenShown(ScreenTrace::Way::Presented, *shown);
        if (completion) completion();
    };
    // When no animator is offered, nothing has been changed yet and the custom style carries on
    // along the plain path below.
    if (controller->modalPresentationStyle_ == ModalPresentationStyle::Custom &&
        presentWithAnimator(controller, *window, animated, inPlace))
        return true;

    ViewPtr presentedView = controller->view();
    presentedView->setFrame(controller->frameForPresentation(window->bounds()));
    presentedView->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    root->presented_ = controller;
    controller->presenting_ = root->weak_from_this();

    // A covering style takes the presenter's view out of the window, so its controllers disappear.
    // Sheets cover except on a pad; Custom, the Over styles and Popover leave the presenter in
    // place and still Appeared.
    const ModalPresentationStyle style = controller->modalPresentationStyle_;
    const bool covers = style == ModalPresentationStyle::FullScreen || style == ModalPresentationStyle::CurrentContext ||
                        ((style == ModalPresentationStyle::FormSheet || style == ModalPresentationStyle::PageSheet) && !isPad());
    ViewPtr presenterView = root->view_;
    std::vector<View*> leaving;
    if (covers) leaving.push_back(presenterView.get());
    if (animated) Window::holdTouchesFor(kModalTransitionDuration);
    transition(leaving, {presentedView.get()}, animated, [&] {
        window->addSubview(presentedView);
        if (covers) {
            ViewPtr parent = presenterView->superview();
            root->presenterSuperview_ = parent;
            auto& siblings = parent->subviews();
            // The place is noted before the view is removed, so that dismissal can put it back at
            // the same depth. With subviews [a, presenter, presented] the index is 1.
            root->presenterIndex_ = std::size_t(std::find(siblings.begin(), siblings.end(), presenterView) - siblings.begin());
            root->presenterRemoved_ = true;
            presenterView->removeFromSuperview();
        }
    });
    ScreenTrace::screenShown(ScreenTrace::Way::Presented, *controller);
    if (completion) completion();
    return true;
}

// What lies on top goes first: a presented controller that presents another dismisses that one and
// stays itself. With nothing to dismiss, completion still runs.
void ViewController::dismissViewControllerAnimated(bool animated, const std::function<void()>& completion) {
    ViewController* root = presentationRoot();
    if (root->presented_) return root->dismissPresented(animated, completion);
    if (ViewControllerPtr presenter = root->presenting_.lock()) return presenter->dismissPresented(animated, completion);
    if (completion) completion();
}

bool ViewController::presentWithAnimator(const ViewControllerPtr& controller, Window& window, bool animated,
                                         const std::function<void()>& completion) {
    ViewController* root = presentationRoot();
    auto delegate = controller->transitioningDelegate();
    auto animator = delegate ? delegate->animationControllerForPresentedController(*controller, *root, *this) : nullptr;
    // Returning before any link or view is touched lets the caller fall back cleanly.
    if (!animator) return false;
    auto container = std::make_shared<View>(window.bounds());
    container->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    window.addSubview(container);
    root->presented_ = controller;
    controller->presenting_ = root->weak_from_this();
    controller->presentationContainer_ = container;
    controller->beingPresented_ = true;
    std::weak_ptr<ViewController> weakPresenter = root->weak_from_this(), weakPresented = controller;
    auto context = std::make_shared<ViewControllerContextTransitioning>(
        container, root->shared_from_this(), controller, controller->frameForPresentation(window.bounds()), animated,
        [weakPresenter, weakPresented, completion](bool didComplete) {
            // The context is owned by the presented controller and holds this closure, hence the
            // weak references. The local strong one keeps the controller alive while the links are
            // cut below.
            auto presented = weakPresented.lock();
            if (!presented) return;
            presented->beingPresented_ = false;
            presented->runningTransition_.reset();
            auto presenter = weakPresenter.lock();
            // Undoing is for a cancelled presentation that is still in force. If the presenter is
            // gone or no longer presents this controller, the links are left alone.
            if (didComplete || !presenter || presenter->presented_ != presented) {
                if (didComplete && completion) completion();
                return;
            }
            if (presented->view_) presented->view_->removeFromSuperview();
            if (presented->presentationContainer_) presented->presentationContainer_->removeFromSuperview();
            presented->presentationContainer_.reset();
            presented->presenting_.reset();
            presenter->presented_.reset();
        });
    context->setAnimator(animator);
    // The animator is handed a plain reference, so this member keeps the context alive until the
    // end is reported.
    controller->runningTransition_ = context;
    if (animated) Window::holdTouchesFor(animator->transitionDuration(context.get()));
    ViewPtr presentedView = controller->view();
    // The leaving list is empty, so the presenter gets no appearance calls. The did calls follow
    // as soon as animateTransition returns, whereas beingPresented_ stays true until the context
    // reports the end.
    transition({}, {presentedView.get()}, animated, [&] { animator->animateTransition(*context); });
    return true;
}

bool ViewController::dismissWithAnimator(bool animated, const std::function<void()>& completion) {
    ViewControllerPtr presented = presented_;
    // Only a lone custom presentation: one that presents more goes the plain way, all at once.
    if (!presented || !presented->presentationContainer_ || presented->presentationRoot()->presented_) return false;
    if (presented->beingDismissed_) return true; // already on its way out
    auto delegate = presented->transitioningDelegate();
    auto animator = delegate ? delegate->animationControllerForDismissedController(*presented) : nullptr;
    if (!animator) return false;
    presented->beingDismissed_ = true;
    std::weak_ptr<ViewController> weakPresenter = weak_from_this(), weakPresented = presented;
    const Rect frame = presented->view_ ? presented->view_->frame() : Rect{};
    auto context = std::make_shared<ViewControllerContextTransitioning>(
        presented->presentationContainer_, presented, shared_from_this(), frame, animated,
        [weakPresenter, weakPresented, animated, completion](bool didComplete) {
            auto presented = weakPresented.lock();
            if (!presented) return;
            presented->runningTransition_.reset();
            auto presenter = weakPresenter.lock();
            // A cancelled dismissal clears the flag and leaves container and links as they were,
            // so the controller stays presented and can be dismissed again.
            if (!didComplete || !presenter || presenter->presented_ != presented) {
                presented->beingDismissed_ = false;
                return;
            }
            // Unlike presentation, the appearance calls wait for the animator's report, since the
            // view stays in the window until then.
            ViewPtr container = std::move(presented->presentationContainer_);
            // Its disappearance calls still see it being dismissed.
            transition({presented->view_.get()}, {}, animated, [&] {
                if (presented->view_) presented->view_->removeFromSuperview();
                container->removeFromSuperview();
            });
            // The links are cut after the disappearance calls, which can therefore still find the
            // presenter, and before completion, which can therefore present anew from the same
            // root.
            presented->beingDismissed_ = false;
            presented->presenting_.reset();
            presenter->presented_.reset();
            if (completion) completion();
        });
    context->setAnimator(animator);
    presented->runningTransition_ = context;
    if (animated) Window::holdTouchesFor(animator->transitionDuration(context.get()));
    animator->animateTransition(*context);
    return true;
}

void ViewController::dismissPresented(bool animated, const std::function<void()>& completion) {
    // Callbacks and completion may drop the last outside reference to this presenter, whose
    // members are used until the end.
    ViewControllerPtr keep = shared_from_this();
    if (dismissWithAnimator(animated, completion)) return;
    // Everything presented on top goes too.
    std::vector<ViewControllerPtr> chain;
    // If this controller presents B and B presents C, the chain is B, C. A view B lost when C
    // covered it belongs to a controller already Disappeared, so transition sends it no second
    // disappearance.
    for (ViewControllerPtr p = presented_; p; p = p->presentationRoot()->presented_) chain.push_back(p);
    std::vector<View*> leaving;
    for (auto& c : chain)
        if (c->view_) leaving.push_back(c->view_.get());
    std::vector<View*> entering;
    ViewPtr presenterView = view_;
    if (presenterRemoved_) entering.push_back(presenterView.get());
    // The leaving controllers' disappearance calls see them being dismissed.
    for (auto& c : chain) c->beingDismissed_ = true;
    if (animated && !chain.empty()) Window::holdTouchesFor(kModalTransitionDuration);
    transition(leaving, entering, animated, [&] {
        // The presenter's view goes back while the presented views are still there, so the saved
        // index fits the same order of siblings; then the chain is removed from the top down.
        if (presenterRemoved_) {
            if (ViewPtr parent = presenterSuperview_.lock()) parent->insertSubview(presenterView, presenterIndex_);
        }
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            if ((*it)->view_) (*it)->view_->removeFromSuperview();
            if ((*it)->presentationContainer_) (*it)->presentationContainer_->removeFromSuperview();
        }
    });
    presenterRemoved_ = false;
    presenterSuperview_.reset();
    // The chain's strong references keep these controllers alive while the links that own them are
    // reset. Clearing presenterRemoved_ matters for a middle controller, whose own view is not put
    // back and which may be presented again later.
    for (auto& c : chain) {
        c->presentationContainer_.reset();
        c->runningTransition_.reset();
        c->beingPresented_ = c->beingDismissed_ = false;
        c->presenting_.reset();
        c->presenterRemoved_ = false;
        c->presentationRoot()->presented_.reset();
    }
    presented_.reset();
    if (completion) completion();
}

// Walking up the parents lets a child see what its outermost ancestor presents, since that is
// where presentViewController stores it.
ViewControllerPtr ViewController::presentedViewController() const {
    for (const ViewController* c = this; c; c = c->parent_.lock().get())
        if (c->presented_) return c->presented_;
    return nullptr;
}

// The same walk lets a child inside a presented container find the presenter, though presenting_
// is set on the container alone.
ViewControllerPtr ViewController::presentingViewController() const {
    for (const ViewController* c = this; c; c = c->parent_.lock().get())
        if (ViewControllerPtr p = c->presenting_.lock()) return p;
    return nullptr;
}

} // namespace platform
