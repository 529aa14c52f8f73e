#include "platform/ui/TwitterComposeViewController.h"

#include "platform/ui/Window.h"

#include <utility>

namespace platform {

std::shared_ptr<TwitterComposeViewController> TwitterComposeViewController::shownInKeyWindow() {
    for (const auto& controller : Window::keyWindowPresentationChain())
        if (auto composer = std::dynamic_pointer_cast<TwitterComposeViewController>(controller)) return composer;
    return nullptr;
}

void TwitterComposeViewController::finish(Result result) {
    auto completion = std::exchange(completion_, nullptr);
    if (!completion) return;
    auto report = [completion = std::move(completion), result] { completion(result); };
    if (auto presenting = presentingViewController())
        presenting->dismissViewControllerAnimated(true, std::move(report));
    else
        report();
}

} // namespace platform
