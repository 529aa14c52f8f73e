/*
 * Tracks which completion belongs to which composer, from presentation to dismissal. The map is
 * keyed by the composer's address, and both a failed presentation and a finished composer end in
 * complete, which takes the entry out.
 */
#include "Classes/social/VQSocialComposerPresentation.h"

#include "Classes/account/VQSocialNetworkError.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

bool VQSocialComposerPresentation::presentOverKeyWindow(const std::shared_ptr<platform::ViewController>& composer) {
    const auto chain = platform::Window::keyWindowPresentationChain();
    // The last controller in the chain is the one on top, so the composer is presented from there.
    return !chain.empty() && chain.back()->presentViewController(composer, true);
}

// The completion is stored before presenting, because the failure path looks it up in the map.
void VQSocialComposerPresentation::present(const std::shared_ptr<platform::ViewController>& composer, Completion completion) {
    (*pending_)[composer.get()] = std::move(completion);
    if (!presentOverKeyWindow(composer))
        complete(*pending_, composer.get(), VQSocialNetworkError::errorWithCode(VQSocialNetworkError::PostFailed));
}

void VQSocialComposerPresentation::finish(platform::ViewController& composer, std::optional<platform::Error> error) {
    auto presenting = composer.presentingViewController();
    if (!presenting) {
        complete(*pending_, &composer, std::move(error));
        return;
    }
    // The weak pointer lets the dismissal outlast this object, in which case the completion is
    // dropped. The captured address serves only as a map key and is not dereferenced.
    presenting->dismissViewControllerAnimated(true, [weak = std::weak_ptr(pending_), key = &composer, error] {
        if (auto pending = weak.lock()) complete(*pending, key, error);
    });
}

void VQSocialComposerPresentation::complete(Pending& pending, const platform::ViewController* composer,
                                            std::optional<platform::Error> error) {
    auto found = pending.find(composer);
    if (found == pending.end()) return;
    // The entry is moved out and erased before the call, so a completion that starts another share
    // finds the map settled, and a repeated finish finds nothing.
    auto completion = std::move(found->second);
    pending.erase(found);
    if (completion) completion(std::move(error));
}
