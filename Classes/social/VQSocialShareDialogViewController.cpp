/*
 * Shows a compose sheet with the link and turns its two buttons into a single yes or no. loadView
 * wires both buttons to finish, which takes the stored answer, dismisses the dialog and only then
 * calls it.
 */
#include "Classes/social/VQSocialShareDialogViewController.h"

#include "Classes/social/VQSocialComposerPresentation.h"
#include "Classes/ui/VQULocalizedString.h"
#include "platform/ui/ComposeSheetView.h"
#include "platform/ui/Screen.h"

#include <utility>

void VQSocialShareDialogViewController::present(const std::optional<std::string>& link, Answer answer) {
    // The dialog gets a copy of the answer, so the local one can still be called when presenting
    // fails.
    auto dialog = std::make_shared<VQSocialShareDialogViewController>(link, answer);
    if (!VQSocialComposerPresentation::presentOverKeyWindow(dialog) && answer) answer(false);
}

VQSocialShareDialogViewController::VQSocialShareDialogViewController(std::optional<std::string> link, Answer answer)
    : link_(std::move(link)), answer_(std::move(answer)) {}

void VQSocialShareDialogViewController::loadView() {
    sequence_.checkCalledOnValidSequence();
    // The button actions hold the controller weakly, since it owns the view that keeps them;
    // strong references would form a cycle. shared_from_this needs the controller to be owned by a
    // shared_ptr, as present arranges.
    std::weak_ptr<VQSocialShareDialogViewController> weak =
        std::static_pointer_cast<VQSocialShareDialogViewController>(shared_from_this());
    // Builds a button action for a fixed reply: answer(false) goes to Cancel and answer(true) to
    // Post.
    auto answer = [weak](bool posted) {
        return [weak, posted] {
            if (auto self = weak.lock()) self->finish(posted);
        };
    };
    platform::ComposeSheetView::Content content;
    content.title = VQULocalizedString::localizedStringForKey("facebookServiceNameStringKey");
    content.body = link_.value_or("");
    content.sendTitle = "Post";
    setView(std::make_shared<platform::ComposeSheetView>(platform::Screen::bounds(), content, answer(false), answer(true)));
}

// One answer per showing, given once the dialog has gone: a second tap meanwhile is not another.
void VQSocialShareDialogViewController::finish(bool posted) {
    sequence_.checkCalledOnValidSequence();
    if (!answer_) return;
    // The exchange empties answer_ before the dismissal starts, which is what makes a later call
    // return early. The closure owns the callback and does not touch the controller.
    auto tell = [answer = std::exchange(answer_, nullptr), posted] { answer(posted); };
    auto presenting = presentingViewController();
    // With no presenter there is nothing to dismiss, so the answer is given right away.
    if (!presenting) return tell();
    presenting->dismissViewControllerAnimated(true, tell);
}
