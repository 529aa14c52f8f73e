#include "platform/ui/Window.h"

#include "platform/foundation/ResetRegistry.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"

namespace platform {

namespace {
std::weak_ptr<Window>& keyWindowSlot() {
    static std::weak_ptr<Window> key;
    return key;
}
} // namespace

Window::Window(Rect frame) : View(frame) { View::setHidden(true); }

Window::Window() : Window(Screen::bounds()) {}

void Window::setRootViewController(std::shared_ptr<ViewController> controller) {
    if (controller == rootViewController_) return;
    std::shared_ptr<ViewController> old = std::move(rootViewController_);
    rootViewController_ = std::move(controller);
    ViewPtr oldView = old ? old->viewIfLoaded() : nullptr;
    if (oldView && oldView->superview().get() != this) oldView = nullptr;
    ViewPtr newView = rootViewController_ ? rootViewController_->view() : nullptr;
    if (newView) {
        newView->setFrame(bounds());
        newView->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    }
    std::vector<View*> leaving, entering;
    if (!isHidden()) {
        if (oldView) leaving.push_back(oldView.get());
        if (newView) entering.push_back(newView.get());
    }
    ViewController::transition(leaving, entering, false, [&] {
        if (oldView) oldView->removeFromSuperview();
        if (newView) insertSubview(newView, 0);
    });
}

void Window::layoutSubviews() {
    if (rootViewController_ && rootViewController_->isViewLoaded()) rootViewController_->view()->setFrame(bounds());
}

void Window::makeKeyAndVisible() {
    makeKeyWindow();
    setHidden(false);
}

void Window::makeKeyWindow() { keyWindowSlot() = std::static_pointer_cast<Window>(shared_from_this()); }

bool Window::isKeyWindow() const { return keyWindowSlot().lock().get() == this; }

std::shared_ptr<Window> Window::keyWindow() { return keyWindowSlot().lock(); }

void Window::resetForTesting() { keyWindowSlot().reset(); }

void Window::setHidden(bool hidden) {
    if (hidden == isHidden()) return;
    ViewController::transitionForVisibility(*this, !hidden, [&] { View::setHidden(hidden); });
}

ViewPtr Window::touchDown(Point location) {
    layoutIfNeeded();
    ViewPtr hit = hitTest(location);
    touchView_ = hit;
    if (hit) hit->touchesBegan({Touch{location}});
    return hit;
}

void Window::touchMove(Point location) {
    if (ViewPtr view = touchView_.lock()) view->touchesMoved({Touch{location}});
}

void Window::touchUp(Point location) {
    ViewPtr view = touchView_.lock();
    touchView_.reset();
    if (view) view->touchesEnded({Touch{location}});
}

void Window::touchCancel() {
    ViewPtr view = touchView_.lock();
    touchView_.reset();
    if (view) view->touchesCancelled({Touch{}});
}

ViewPtr Window::tap(Point location) {
    ViewPtr hit = touchDown(location);
    touchUp(location);
    return hit;
}

} // namespace platform

namespace {
[[maybe_unused]] const bool kWindowResetRegistered = platform::ResetRegistry::add(&platform::Window::resetForTesting);
} // namespace
