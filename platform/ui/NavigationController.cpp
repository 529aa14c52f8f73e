/*
 * Keeps a stack of child controllers and swaps the top one's view beneath a bar that it creates on
 * first use. Each stack change first completes a custom pop still under way, then alters the child
 * list, swaps views through replaceTopView and gives the bar a fresh list of items. A custom pop
 * takes another path: runCustomPop stores a transition context, starts the animator and leaves the
 * stack alone until the context reports its end. The order of parent, appearance and delegate
 * calls around these steps is what subclasses and delegates observe, so it must be kept.
 */
#include "platform/ui/NavigationController.h"

#include "platform/ui/Screen.h"
#include "platform/ui/ScreenTrace.h"

#include <algorithm>

namespace platform {

// The object must be owned by a shared_ptr before the stack is set, since that creates the bar,
// whose back action takes a weak pointer to the controller. A null root gives an empty stack.
std::shared_ptr<NavigationController> NavigationController::withRootViewController(const ViewControllerPtr& root) {
    auto navigation = std::make_shared<NavigationController>();
    if (root) navigation->setViewControllers({root}, false);
    return navigation;
}

std::shared_ptr<NavigationBar> NavigationController::navigationBar() {
    if (!navigationBar_) {
        navigationBar_ =
            std::make_shared<NavigationBar>(Rect(0, Screen::statusBarHeight(), Screen::bounds().width(), NavigationBar::kHeight));
        navigationBar_->setHidden(navigationBarHidden_);
        // The controller owns the bar and the bar owns this action, so a strong pointer here would
        // keep both alive for good.
        navigationBar_->setBackAction([weak = weak_from_this()] {
            if (auto self = std::dynamic_pointer_cast<NavigationController>(weak.lock())) self->popViewControllerAnimated(true);
        });
    }
    return navigationBar_;
}

void NavigationController::loadView() {
    ViewController::loadView();
    view()->addSubview(navigationBar());
    if (ViewControllerPtr top = topViewController()) {
        ViewPtr content = top->view();
        content->setFrame(contentFrame());
        // Index 0 puts the page behind the bar, which was added first.
        view()->insertSubview(content, 0);
    }
    refreshNavigationBar();
}

Rect NavigationController::contentFrame() const {
    // The content runs under the bar, which is translucent by default.
    ViewPtr own = viewIfLoaded();
    return own ? own->bounds() : Screen::bounds();
}

void NavigationController::viewWillLayoutSubviews() {
    ViewPtr own = viewIfLoaded();
    if (!own) return;
    std::shared_ptr<NavigationBar> bar = navigationBar();
    bar->setFrame({0, Screen::statusBarHeight(), own->bounds().width(), NavigationBar::kHeight});
    // A top page whose view is not loaded is left alone, so layout does not force it to load.
    if (ViewControllerPtr top = topViewController(); top && top->isViewLoaded()) top->view()->setFrame(contentFrame());
}

void NavigationController::refreshNavigationBar() {
    std::vector<NavigationItem> items;
    // The bar receives copies of the items, so a later change to a controller's item shows only
    // after another refresh.
    for (const ViewControllerPtr& controller : viewControllers()) items.push_back(controller->navigationItem());
    navigationBar()->setItems(std::move(items));
}

void NavigationController::setNavigationBarHidden(bool hidden, bool animated) {
    navigationBarHidden_ = hidden;
    navigationBar()->setHidden(hidden);
}

ViewControllerPtr NavigationController::topViewController() const {
    const auto& stack = viewControllers();
    return stack.empty() ? nullptr : stack.back();
}

ViewControllerPtr NavigationController::visibleViewController() const {
    if (ViewControllerPtr presented = presentedViewController()) return presented;
    return topViewController();
}

// When both controllers are the same, the view swap is skipped, but the bar is still refreshed and
// the delegate still called.
void NavigationController::replaceTopView(const ViewControllerPtr& hidden, const ViewControllerPtr& shown, bool animated) {
    // Locked once, so the same delegate hears both calls and stays alive between them.
    auto delegate = delegate_.lock();
    if (shown && delegate) delegate->willShowViewController(*this, shown, animated);
    if (isViewLoaded() && hidden != shown) {
        ViewPtr container = view();
        ViewPtr oldView = hidden ? hidden->viewIfLoaded() : nullptr;
        ViewPtr newView = shown ? shown->view() : nullptr;
        if (newView) newView->setFrame(contentFrame());
        std::vector<View*> leaving, entering;
        if (oldView && oldView->superview() == container) leaving.push_back(oldView.get());
        if (newView) entering.push_back(newView.get());
        // The block captures locals by reference, so transition() has to run it before returning.
        // The new view goes in at the bottom, under the old one and the bar, before the old one
        // leaves.
        transition(leaving, entering, animated, [&] {
            if (newView) container->insertSubview(newView, 0);
            if (!leaving.empty()) oldView->removeFromSuperview();
        });
    }
    refreshNavigationBar();
    if (shown && delegate) delegate->didShowViewController(*this, shown, animated);
}

void NavigationController::pushViewController(const ViewControllerPtr& controller, bool animated) {
    // A controller that already has a parent is refused, which also rules out pushing one that is
    // already on this stack.
    if (!controller || controller->parentViewController() || controller.get() == this) return;
    settlePopTransition();
    // Read after settling and before adding: earlier it could be a page being popped, later it
    // would be the new controller itself.
    ViewControllerPtr previous = topViewController();
    addChildViewController(controller);
    replaceTopView(previous, controller, animated);
    controller->didMoveToParentViewController(this);
    ScreenTrace::screenShown(ScreenTrace::Way::Pushed, *controller);
}

ViewControllerPtr NavigationController::popViewControllerAnimated(bool animated) {
    // Settling comes before counting. With A, B, C and a custom pop to B under way, the stack
    // first becomes A, B, and this call then pops B.
    settlePopTransition();
    if (viewControllers().size() < 2) return nullptr;
    ViewControllerPtr top = topViewController();
    popToViewController(viewControllers()[viewControllers().size() - 2], animated);
    return top;
}

// Returns the controllers above the target, bottom first: popping A, B, C, D to B gives C, D. The
// result is empty when the target is already on top or not on the stack.
std::vector<ViewControllerPtr> NavigationController::popToViewController(const ViewControllerPtr& controller, bool animated) {
    settlePopTransition();
    const auto& stack = viewControllers();
    auto it = std::find(stack.begin(), stack.end(), controller);
    if (it == stack.end() || it + 1 == stack.end()) return {};
    // A copy, because stack refers to the live child list, which shrinks during the pop.
    std::vector<ViewControllerPtr> popped(it + 1, stack.end());
    ViewControllerPtr top = topViewController();
    // A custom pop needs the top page's view actually showing in a window; otherwise, or without
    // an animator, the plain pop follows.
    if (animated && isViewLoaded() && view()->window() && top->isViewLoaded() && top->view()->superview() == view()) {
        if (auto animator = animationControllerForPop(top, controller)) {
            runCustomPop(top, controller, popped, std::move(animator));
            return popped;
        }
    }
    for (const ViewControllerPtr& c : popped) c->willMoveToParentViewController(nullptr);
    // The new top is shown before the popped controllers leave the stack, so the bar still
    // knows them during the transition.
    replaceTopView(top, controller, animated);
    // In a plain pop the delegate has already had its didShow call by now, with the popped
    // controllers still on the stack; a custom pop makes that call after finishPop.
    finishPop(popped);
    return popped;
}

// The local pointer keeps the context alive while its completion clears popTransition_.
void NavigationController::settlePopTransition() {
    // A change of the stack does not wait: the pop under way ends as completed, at once.
    if (auto running = popTransition_) running->completeTransition(true);
}

void NavigationController::finishPop(const std::vector<ViewControllerPtr>& popped) {
    for (const ViewControllerPtr& c : popped) c->removeFromParentViewController();
    // Refreshed after the removals, so the bar lists the shortened stack before the subclass hook
    // runs.
    refreshNavigationBar();
    didPopViewControllers(popped);
}

namespace {

// The appearance calls of a controller and of its loaded children, for a pop that shows both
// pages until it ends.
void beginAppearance(ViewController& controller, bool appearing) {
    // Parents are told before their children, at every depth; children without a loaded view are
    // skipped.
    controller.beginAppearanceTransition(appearing, true);
    for (const ViewControllerPtr& child : controller.childViewControllers())
        if (child->isViewLoaded()) beginAppearance(*child, appearing);
}

void endAppearance(ViewController& controller) {
    controller.endAppearanceTransition();
    for (const ViewControllerPtr& child : controller.childViewControllers())
        if (child->isViewLoaded()) endAppearance(*child);
}

} // namespace

void NavigationController::runCustomPop(const ViewControllerPtr& from, const ViewControllerPtr& to,
                                        std::vector<ViewControllerPtr> popped,
                                        std::shared_ptr<ViewControllerAnimatedTransitioning> animator) {
    ViewPtr container = view();
    ViewPtr fromView = from->view();
    ViewPtr toView = to->view();
    const Rect final = contentFrame();
    toView->setFrame(final);
    // The controller holds the context and the context holds the completion, so a strong pointer
    // would form a cycle.
    std::weak_ptr<NavigationController> weakSelf = std::static_pointer_cast<NavigationController>(shared_from_this());
    auto context = std::make_shared<ViewControllerContextTransitioning>(
        container, from, to, final, true,
        [weakSelf, from, to, fromView, toView, final, popped = std::move(popped)](bool didComplete) {
            auto self = weakSelf.lock();
            if (!self) return;
            // Cleared first, so a stack change made from the calls below does not try to complete
            // this same transition again.
            self->popTransition_.reset();
            if (!didComplete) {
                // The page below leaves again; the popped one stays where it was, and shows again.
                toView->removeFromSuperview();
                fromView->setFrame(final);
                // The start announced the opposite directions, so each page gets a new begin with
                // its direction reversed, then its end.
                beginAppearance(*to, false);
                endAppearance(*to);
                beginAppearance(*from, true);
                endAppearance(*from);
                self->refreshNavigationBar();
                return;
            }
            // Held back until completion, because a cancelled pop leaves these controllers with
            // their parent.
            for (const ViewControllerPtr& c : popped) c->willMoveToParentViewController(nullptr);
            auto delegate = self->delegate();
            if (delegate) delegate->willShowViewController(*self, to, true);
            fromView->removeFromSuperview();
            fromView->setFrame(final);
            toView->setFrame(final);
            // These close the begin calls made just before the animation started.
            endAppearance(*from);
            endAppearance(*to);
            self->finishPop(popped);
            if (delegate) delegate->didShowViewController(*self, to, true);
        });
    context->setAnimator(animator);
    // Stored before the animator starts, so that a completion arriving at once finds it and clears
    // it.
    popTransition_ = context;
    // Both pages show while it runs: the bar already names the page below.
    std::vector<NavigationItem> items;
    // The stack still holds the popped controllers, so the list is cut at the target: popping A,
    // B, C to B gives the bar A and B, popping to A gives it A alone and no back arrow.
    for (const ViewControllerPtr& controller : viewControllers()) {
        items.push_back(controller->navigationItem());
        if (controller == to) break;
    }
    navigationBar()->setItems(std::move(items));
    beginAppearance(*from, false);
    beginAppearance(*to, true);
    // Last, since the animator may complete the transition within this call.
    animator->animateTransition(*context);
}

std::vector<ViewControllerPtr> NavigationController::popToRootViewControllerAnimated(bool animated) {
    if (viewControllers().empty()) return {};
    return popToViewController(viewControllers().front(), animated);
}

// Nulls, repeats and the controller itself are dropped from the request. With A, B, C on the
// stack, asking for A, D, A gives A, D: D is added, B and C are removed, and A gets no parent
// calls.
void NavigationController::setViewControllers(const std::vector<ViewControllerPtr>& controllers, bool animated) {
    settlePopTransition();
    ViewControllerPtr oldTop = topViewController();
    const std::vector<ViewControllerPtr> old = viewControllers();
    auto contains = [](const std::vector<ViewControllerPtr>& list, const ViewControllerPtr& c) {
        return std::find(list.begin(), list.end(), c) != list.end();
    };
    std::vector<ViewControllerPtr> stack, added, removed;
    for (const ViewControllerPtr& c : controllers) {
        if (!c || c.get() == this || contains(stack, c)) continue;
        stack.push_back(c);
        if (!contains(old, c)) added.push_back(c);
    }
    for (const ViewControllerPtr& c : old)
        if (!contains(stack, c)) removed.push_back(c);
    for (const ViewControllerPtr& c : removed) c->willMoveToParentViewController(nullptr);
    for (const ViewControllerPtr& c : added) addChildViewController(c);
    // Adding children does not give the requested order or drop the old ones, so the list is
    // overwritten as a whole.
    mutableChildViewControllers() = stack; // the removed ones keep their parent link until below
    replaceTopView(oldTop, topViewController(), animated);
    for (const ViewControllerPtr& c : removed) c->removeFromParentViewController();
    for (const ViewControllerPtr& c : added) c->didMoveToParentViewController(this);
}

} // namespace platform
