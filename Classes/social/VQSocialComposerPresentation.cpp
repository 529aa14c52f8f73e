#include "Classes/social/VQSocialComposerPresentation.h"

#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

bool VQSocialComposerPresentation::present(const std::shared_ptr<platform::ViewController>& composer) {
    const auto chain = platform::Window::keyWindowPresentationChain();
    return !chain.empty() && chain.back()->presentViewController(composer, true);
}

void VQSocialComposerPresentation::dismiss(platform::ViewController& composer, std::function<void()> done) {
    auto presenting = composer.presentingViewController();
    if (!presenting) {
        done();
        return;
    }
    presenting->dismissViewControllerAnimated(true, std::move(done));
}
