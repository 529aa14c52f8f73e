#include "QuilloSDK/VQRootSafeArea.h"

#include "platform/system/Device.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <cstdlib>
#include <vector>

namespace {

bool systemHasSafeAreas() { return std::strtod(platform::Device::systemVersion().c_str(), nullptr) >= 11; }

double bottomSafeInset(const platform::Window& window) { return window.safeAreaInsets().bottom; }

} // namespace

platform::EdgeInsets VQRootSafeArea::rootSafeArea() {
    if (!systemHasSafeAreas()) return {};
    auto window = safeAreaWindow();
    if (!window || !window->rootViewController()) return {};
    // The root controller's view fills its window, so it has the window's insets.
    return window->safeAreaInsets();
}

std::shared_ptr<platform::Window> VQRootSafeArea::safeAreaWindow() {
    if (!systemHasSafeAreas()) return nullptr;
    std::vector<std::shared_ptr<platform::Window>> candidates;
    for (auto& window : platform::Window::windows())
        if (window->rootViewController()) candidates.push_back(window);
    if (candidates.empty()) return nullptr;
    std::shared_ptr<platform::Window> chosen = candidates.front();
    for (const auto& window : candidates)
        if (window->isKeyWindow()) chosen = window;
    for (const auto& window : candidates)
        if (bottomSafeInset(*window) > bottomSafeInset(*chosen)) chosen = window;
    return chosen;
}
