/*
 * Lays out the subscription sheet, reports whether it can be offered, and turns a tap on either
 * button into one final answer. Loading only records the options and checks them; the views are
 * built separately in loadView. Both buttons end in finish, which subscribes if asked, dismisses
 * the sheet and then tells the delegate. The finishing_ flag is shared by the two answers, so
 * whichever comes first wins.
 */
#include "platform/ui/CloudServiceSetupViewController.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/system/CloudServiceController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace platform {

namespace {

ColorPtr sheetPink() { return Color::colorWithRed(0xfa / 255.0, 0x2d / 255.0, 0x55 / 255.0, 1); }

std::shared_ptr<Label> sheetLabel(Rect frame, std::string text, FontPtr font, ColorPtr colour, int lines) {
    auto label = std::make_shared<Label>(frame);
    label->setText(std::move(text));
    label->setFont(std::move(font));
    label->setTextColor(std::move(colour));
    label->setTextAlignment(TextAlignment::Center);
    label->setNumberOfLines(lines);
    return label;
}

} // namespace

// Returns the first sheet found in the order of the presentation chain, or null when none is
// presented there.
std::shared_ptr<CloudServiceSetupViewController> CloudServiceSetupViewController::shownInKeyWindow() {
    for (const auto& controller : Window::keyWindowPresentationChain())
        if (auto sheet = std::dynamic_pointer_cast<CloudServiceSetupViewController>(controller)) return sheet;
    return nullptr;
}

void CloudServiceSetupViewController::loadWithOptions(const Dictionary& options, LoadHandler handler) {
    sequence_.checkCalledOnValidSequence();
    options_ = options;
    auto action = options.find(CloudServiceSetupOptionsActionKey);
    // A missing action, or one that is not a string, counts as not subscribe; the type is tested
    // before the string is read. The action is judged before the account, so a wrong action gives
    // the first error whatever the account is offered.
    const bool subscribe =
        action != options.end() && action->second.isString() && action->second.stringValue() == CloudServiceSetupActionSubscribe;
    std::optional<Error> error;
    if (!subscribe)
        error = Error("SKErrorDomain", 0, "The sheet offers only a subscription");
    else if (!CloudServiceController::isSubscriptionOffered())
        error = Error("SKErrorDomain", 0, "This account is offered no subscription");
    // Queued even though the result is already known, so the handler does not run inside the
    // caller's own call. The block captures the handler and the error but not the controller, so
    // it needs no living sheet. An empty handler is allowed.
    DispatchQueue::main()->async([handler = std::move(handler), error] {
        if (handler) handler(!error, error);
    });
}

// The service's badge, a headline, what the subscription gives, and the two answers, on the
// dark sheet of the system.
void CloudServiceSetupViewController::loadView() {
    const Rect screen = Screen::bounds();
    // The width left between the two side margins: a screen 320 wide leaves 320 - 64 = 256.
    const double width = screen.size.width, side = 32, inner = width - 2 * side;
    auto view = std::make_shared<View>(Rect(0, 0, width, screen.size.height));
    view->setBackgroundColor(Color::colorWithWhite(0.08, 1));
    auto badge = std::make_shared<View>(Rect((width - 96) / 2, 120, 96, 96));
    badge->setBackgroundColor(sheetPink());
    badge->setCornerRadius(22);
    view->addSubview(badge);
    // The glyph is a sibling added after the badge, not its child, so its frame is in the sheet's
    // coordinates: 140 to 196 inside the badge's 120 to 216, with 20 points above and below.
    view->addSubview(
        sheetLabel({(width - 96) / 2, 140, 96, 56}, "\u266A", Font::boldSystemFontOfSize(44), Color::whiteColor(), 1));
    view->addSubview(
        sheetLabel({side, 244, inner, 72}, "Subscribe to Apple Music", Font::boldSystemFontOfSize(26), Color::whiteColor(), 2));
    view->addSubview(sheetLabel({side, 324, inner, 66},
                                "Play every song of the catalogue in full and keep the ones you like in your library.",
                                Font::systemFontOfSize(16), Color::colorWithWhite(0.72, 1), 3));
    // The buttons are placed from the bottom edge, unlike the texts. This one ends 120 points
    // above it and the next starts at 104, a gap of 16; a change to one height or offset must keep
    // them apart.
    auto subscribeButton = std::make_shared<Button>(Rect(side, screen.size.height - 170, inner, 50));
    subscribeButton->setTag(kSubscribeButtonTag);
    subscribeButton->setTitle("Subscribe", ControlStateNormal);
    subscribeButton->setTitleColor(Color::whiteColor(), ControlStateNormal);
    subscribeButton->titleLabel()->setFont(Font::boldSystemFontOfSize(17));
    subscribeButton->setBackgroundColor(sheetPink());
    subscribeButton->setCornerRadius(10);
    auto notNowButton = std::make_shared<Button>(Rect(side, screen.size.height - 104, inner, 44));
    notNowButton->setTag(kNotNowButtonTag);
    notNowButton->setTitle("Not Now", ControlStateNormal);
    notNowButton->setTitleColor(sheetPink(), ControlStateNormal);
    notNowButton->titleLabel()->setFont(Font::systemFontOfSize(17));
    // The buttons keep these handlers and the controller keeps the buttons through its view, so a
    // strong pointer here would be a cycle that never frees the sheet. The controller must already
    // be owned by a shared_ptr for shared_from_this to work.
    std::weak_ptr<CloudServiceSetupViewController> weak =
        std::static_pointer_cast<CloudServiceSetupViewController>(shared_from_this());
    subscribeButton->addTarget(
        this,
        [weak](Control&) {
            if (auto self = weak.lock()) self->subscribe();
        },
        ControlEventTouchUpInside);
    notNowButton->addTarget(
        this,
        [weak](Control&) {
            if (auto self = weak.lock()) self->notNow();
        },
        ControlEventTouchUpInside);
    view->addSubview(subscribeButton);
    view->addSubview(notNowButton);
    setView(view);
}

void CloudServiceSetupViewController::subscribe() { finish(true); }

void CloudServiceSetupViewController::notNow() { finish(false); }

// One answer per showing: a second tap while the sheet goes is not another answer.
void CloudServiceSetupViewController::finish(bool subscribed) {
    sequence_.checkCalledOnValidSequence();
    // Reads the old flag and sets it in one step. With Subscribe tapped and then Not Now, the
    // second call returns here, so the account is subscribed once and the delegate told once.
    if (std::exchange(finishing_, true)) return;
    if (subscribed) CloudServiceController::subscribe();
    // Kept until the delegate has heard: the presenter lets the sheet go as it leaves.
    auto self = std::static_pointer_cast<CloudServiceSetupViewController>(shared_from_this());
    auto tell = [self] {
        // The delegate is looked up only when the sheet has gone; one destroyed during the
        // animation is skipped.
        if (auto delegate = self->delegate_.lock()) delegate->cloudServiceSetupViewControllerDidDismiss(*self);
    };
    // A sheet nobody presents has no dismissal to wait for, so the delegate hears before finish
    // returns.
    if (!presentingViewController()) return tell();
    dismissViewControllerAnimated(true, tell);
}

} // namespace platform
