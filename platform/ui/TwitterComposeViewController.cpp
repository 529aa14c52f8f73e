/*
 * Builds the compose sheet from the text and link and reports its outcome through one completion.
 * The sheet's two buttons and direct callers all end in finish, which dismisses the controller if
 * it is presented and hands the report to the dismissal.
 */
#include "platform/ui/TwitterComposeViewController.h"

#include "platform/ui/ComposeSheetView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include <utility>

namespace platform {

std::shared_ptr<TwitterComposeViewController> TwitterComposeViewController::shownInKeyWindow() {
    for (const auto& controller : Window::keyWindowPresentationChain())
        if (auto composer = std::dynamic_pointer_cast<TwitterComposeViewController>(controller)) return composer;
    return nullptr;
}

void TwitterComposeViewController::loadView() {
    // The controller holds the sheet and the sheet holds these callbacks, so a strong pointer
    // would keep both alive in a cycle.
    std::weak_ptr<TwitterComposeViewController> weak = std::static_pointer_cast<TwitterComposeViewController>(shared_from_this());
    auto answer = [weak](Result result) {
        return [weak, result] {
            if (auto self = weak.lock()) self->finish(result);
        };
    };
    ComposeSheetView::Content content;
    content.title = "Twitter";
    content.body = text_;
    if (url_) content.body += (content.body.empty() ? "" : " ") + *url_;
    content.sendTitle = "Post";
    setView(std::make_shared<ComposeSheetView>(Screen::bounds(), content, answer(Result::Cancelled), answer(Result::Done)));
}

void TwitterComposeViewController::finish(Result result) {
    // Taking the completion out first makes a second finish, such as another tap during the
    // dismissal, return without reporting.
    auto completion = std::exchange(completion_, nullptr);
    if (!completion) return;
    auto report = [completion = std::move(completion), result] { completion(result); };
    if (auto presenting = presentingViewController())
        presenting->dismissViewControllerAnimated(true, std::move(report));
    else
        report();
}

} // namespace platform
