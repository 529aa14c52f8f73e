#include "platform/ui/Window.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/ResetRegistry.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"

#include <algorithm>

namespace platform {

namespace {
std::weak_ptr<Window>& keyWindowSlot() {
    static std::weak_ptr<Window> key;
    return key;
}
std::vector<Window*>& liveWindowList() {
    static std::vector<Window*> windows;
    return windows;
}
std::weak_ptr<Window>& screenTouchWindow() {
    static std::weak_ptr<Window> window;
    return window;
}
Point inWindow(const Window& window, Point onScreen) {
    return {onScreen.x - window.frame().x(), onScreen.y - window.frame().y()};
}

} // namespace

Window::Window(Rect frame) : View(frame) {
    View::setHidden(true);
    liveWindowList().push_back(this);
}

Window::~Window() { std::erase(liveWindowList(), this); }

std::vector<std::shared_ptr<Window>> Window::windows() {
    std::vector<std::shared_ptr<Window>> windows;
    for (Window* window : liveWindowList())
        if (auto shared = std::static_pointer_cast<Window>(window->weak_from_this().lock())) windows.push_back(shared);
    return windows;
}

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

std::vector<std::shared_ptr<ViewController>> Window::keyWindowPresentationChain() {
    std::vector<std::shared_ptr<ViewController>> chain;
    auto window = keyWindow();
    for (auto controller = window ? window->rootViewController() : nullptr; controller;
         controller = controller->presentedViewController())
        chain.push_back(controller);
    return chain;
}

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

std::vector<std::shared_ptr<Window>> Window::windowsByLevel() {
    std::vector<std::shared_ptr<Window>> shown;
    for (auto& window : windows())
        if (!window->isHidden()) shown.push_back(window);
    std::stable_sort(shown.begin(), shown.end(),
                     [](const auto& a, const auto& b) { return a->windowLevel() < b->windowLevel(); });
    return shown;
}

ViewPtr Window::touchDownOnScreen(Point location) {
    auto shown = windowsByLevel();
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        auto& window = *it;
        window->layoutIfNeeded();
        if (!window->hitTest(inWindow(*window, location))) continue;
        screenTouchWindow() = window;
        return window->touchDown(inWindow(*window, location));
    }
    screenTouchWindow().reset();
    return nullptr;
}

void Window::touchUpOnScreen(Point location) {
    auto window = screenTouchWindow().lock();
    screenTouchWindow().reset();
    if (window) window->touchUp(inWindow(*window, location));
}

ViewPtr Window::tapOnScreen(Point location) {
    ViewPtr hit = touchDownOnScreen(location);
    touchUpOnScreen(location);
    return hit;
}

ViewPtr Window::tap(Point location) {
    ViewPtr hit = touchDown(location);
    touchUp(location);
    return hit;
}

bool Window::setFirstResponder(const std::shared_ptr<View>& view) {
    std::shared_ptr<View> previous = firstResponder_.lock();
    if (previous == view) return true;
    if (view && (!view->canBecomeFirstResponder() || view->window() != this)) return false;
    firstResponder_ = view;
    if (previous) previous->didResignFirstResponder();
    if (view) {
        if (!keyboardView_) showKeyboard(view);
        view->didBecomeFirstResponder();
    } else {
        hideKeyboard();
    }
    return true;
}

bool Window::sendKeyEvent(const KeyEvent& event) {
    std::shared_ptr<View> responder = firstResponder_.lock();
    if (!responder) return false;
    responder->keyDown(event);
    return true;
}

void Window::typeText(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        const std::size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        sendKeyEvent(KeyEvent::typed(text.substr(i, n)));
        i += n;
    }
}

// The keyboard rises from below the window: its height plus the accessory's, drawn as a plain
// panel above everything, the accessory at its top.
void Window::showKeyboard(const std::shared_ptr<View>& responder) {
    const Rect b = bounds();
    ViewPtr accessory = responder->inputAccessoryView();
    const double accessoryHeight = accessory ? accessory->frame().height() : 0;
    const double height = kKeyboardHeight + accessoryHeight;
    const Rect begin{0, b.height(), b.width(), height};
    const Rect end{0, b.height() - height, b.width(), height};
    auto& center = NotificationCenter::defaultCenter();
    center.post(UIKeyboardWillShowNotification, nullptr, keyboardUserInfo(begin, end));
    keyboardView_ = std::make_shared<View>(end);
    keyboardView_->setBackgroundColor(Color::colorWithRed(0.82, 0.83, 0.85, 1));
    if (accessory) {
        accessory->setFrame({0, 0, b.width(), accessoryHeight});
        keyboardView_->addSubview(accessory);
    }
    addSubview(keyboardView_);
    center.post(UIKeyboardDidShowNotification, nullptr, keyboardUserInfo(begin, end));
}

void Window::hideKeyboard() {
    if (!keyboardView_) return;
    const Rect begin = keyboardView_->frame();
    const Rect end{begin.x(), bounds().height(), begin.width(), begin.height()};
    auto& center = NotificationCenter::defaultCenter();
    center.post(UIKeyboardWillHideNotification, nullptr, keyboardUserInfo(begin, end));
    keyboardView_->removeFromSuperview();
    keyboardView_.reset();
    center.post(UIKeyboardDidHideNotification, nullptr, keyboardUserInfo(begin, end));
}

} // namespace platform

namespace {
[[maybe_unused]] const bool kWindowResetRegistered = platform::ResetRegistry::add(&platform::Window::resetForTesting);
} // namespace
