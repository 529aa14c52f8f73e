#pragma once

#include "platform/foundation/Error.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class VQUValidatingTextField;
namespace platform {
class ViewController;
}

// The account screens' shared pieces, built in code: labels, buttons whose action runs on the
// screen while it lives, the close bar button and the analytics line every tap logs.
namespace account_screen {

std::shared_ptr<platform::Label> makeLabel(double fontSize, bool bold = false);
// The action holds the screen weakly.
template <typename Screen, typename Button>
void onTap(Button& button, const std::shared_ptr<Screen>& screen, void (Screen::*action)()) {
    button.addTarget(
        screen.get(),
        [weak = std::weak_ptr<Screen>(screen), action](platform::Control&) {
            if (auto self = weak.lock()) (self.get()->*action)();
        },
        platform::ControlEventTouchUpInside);
}
// The close button "icon-navigationbar-x" in the left slot, when the screen is its navigation
// controller's only one.
void addCloseButtonWhenRoot(platform::ViewController& screen, std::function<void()> action);
// The social button's title in the middle while its icon stays at the left: left inset half the
// spare width less 10.
void centreSocialTitle(platform::Button& button);
// Shows or hides the password; the button shows what a tap will do next.
void flipPasswordReveal(platform::TextField& field, platform::Button& button);
// A UI event with the page name, element and impression and nothing else.
void logUiEvent(const std::string& page, const std::string& element, const std::string& impression);
// Translators mark words bold; the account screens show them lighter and of medium weight.
std::string lighterBold(std::string text);
// The red of what a form asks the user to mend: light, so that its small text stays legible
// over the screens' dark, warm backgrounds (the banner's deeper red was lost in them).
platform::ColorPtr errorColour();
// An input field with its placeholder and error line (keys), its icon shown always at the left,
// and the fields' colours over the screens' dark backgrounds: a faint border and fill while
// valid, the error colour while not.
std::shared_ptr<VQUValidatingTextField> makeField(const char* placeholder, const char* error, const char* icon);
// The banner of a failed social login: the no-network text, the description of a refused
// sign-in, none for the rest.
std::optional<std::string> socialLoginFailureBanner(const std::optional<platform::Error>& error);
// Trimmed of leading and trailing white space.
std::string trimmed(const std::string& text);

} // namespace account_screen
