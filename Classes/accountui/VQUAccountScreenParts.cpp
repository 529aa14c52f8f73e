/*
 * Supplies stateless helpers that the account screens call while they build their views, lay them
 * out and answer taps. The makers return styled views without a frame or a parent, which the
 * calling screen must supply. makeField hands over string keys, so the screen has to translate
 * them afterwards, as the sign-in and forgot-password pages do with localizeXIB at the end of
 * viewDidLoad. centreSocialTitle reads a frame that must already be set, so it belongs after
 * layout.
 */
#include "Classes/accountui/VQUAccountScreenParts.h"

#include "Classes/account/VQAccountControllerError.h"
#include "Classes/ui/VQULocalizedString.h"
#include "Classes/ui/VQUValidatingTextField.h"

#include "Classes/analytics/LOG_GAEvent_UiEvent2.h"
#include "Classes/ui/VQFDrawing.h"

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"

#include <algorithm>
#include <cmath>

namespace account_screen {

std::optional<std::string> socialLoginFailureBanner(const std::optional<platform::Error>& error) {
    if (!error) return std::nullopt;
    if (error->code == VQAccountControllerError::Network)
        return VQULocalizedString::localizedStringForKey("accountMsgErrorNoNetworkTitleStringKey");
    if (error->code == VQAccountControllerError::AuthFail) return error->localizedDescription();
    // An empty result tells the caller to show no banner; it does not mean that the login worked.
    return std::nullopt;
}

platform::ColorPtr errorColour() { return platform::Color::colorWithRed(1, 0.71, 0.67, 1); }

std::shared_ptr<VQUValidatingTextField> makeField(const char* placeholder, const char* error, const char* icon) {
    auto field = VQUValidatingTextField::create();
    field->setTextFieldPlaceholderText(placeholder);
    field->setValidationErrorText(error);
    field->setValidTextBorderBackgroundColor(platform::Color::colorWithWhite(1, 0.15));
    field->setInvalidTextBorderColor(errorColour());
    auto image = std::make_shared<platform::ImageView>(platform::Image::imageNamed(icon));
    image->setFrame({0, 0, 32, 40});
    field->textField()->setLeftView(image);
    field->textField()->setLeftViewMode(platform::TextFieldViewMode::Always);
    return field;
}

std::shared_ptr<platform::Label> makeLabel(double fontSize, bool bold) {
    auto label = std::make_shared<platform::Label>();
    label->setFont(bold ? platform::Font::boldSystemFontOfSize(fontSize) : platform::Font::systemFontOfSize(fontSize));
    label->setTextColor(platform::Color::whiteColor());
    label->setNumberOfLines(0);
    return label;
}

void addCloseButtonWhenRoot(platform::ViewController& screen, std::function<void()> action) {
    auto navigation = screen.navigationController();
    // Checked once, at the call: the screen must already be in its navigation controller, and
    // later pushes do not change the outcome. The screen keeps the item and the item keeps the
    // action, so an action that held the screen strongly would form a cycle.
    if (!navigation || navigation->viewControllers().size() != 1) return;
    auto item = std::make_shared<platform::BarButtonItem>("", platform::BarButtonItem::Style::Plain,
                                                          [action = std::move(action)](platform::BarButtonItem&) { action(); });
    item->setImage(platform::Image::imageNamed("icon-navigationbar-x"));
    screen.navigationItem().leftBarButtonItem = item;
}

void centreSocialTitle(platform::Button& button) {
    const auto title = button.titleForState(platform::ControlStateNormal).value_or("");
    // A 323 point wide button with a 183 point title gets an inset of (323 - 183) * 0.5 - 10 = 60.
    // The inset turns negative once the title is wider than the button less 20.
    const double titleWidth = VQFDrawing::calculateSizeWithFont(title, button.titleLabel()->font()).width;
    const double width = button.frame().width();
    // The content is aligned left: the icon stays 16 points in, the title moves towards the middle.
    button.setTitleEdgeInsets({0, std::round((width - titleWidth) * 0.5 - 10), 0, 0});
}

void flipPasswordReveal(platform::TextField& field, platform::Button& button) {
    field.setSecureTextEntry(!field.isSecureTextEntry());
    // Read after the flip, so the icon follows the new state: hidden text gets icPasswordReveal,
    // which is also the icon a button over a hidden password must start with.
    button.setImage(platform::Image::imageNamed(field.isSecureTextEntry() ? "icPasswordReveal" : "icPasswordHide"),
                    platform::ControlStateNormal);
}

void logUiEvent(const std::string& page, const std::string& element, const std::string& impression) {
    LOG_GAEvent_UiEvent2::logPageName(platform::Value(page), platform::Value(element), platform::Value(impression));
}

std::string lighterBold(std::string text) {
    // The search resumes after each inserted text, so replacements are not scanned again. Only
    // these exact lower-case tags match; a bold tag with attributes stays as it is.
    for (auto [from, to] : {std::pair<std::string, std::string>{"<b>", "<font color=\"#cccccc\" weight=\"medium\">"},
                            std::pair<std::string, std::string>{"</b>", "</font>"}})
        for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
    return text;
}

std::string trimmed(const std::string& text) {
    const char* space = " \t\n\r\f\v";
    const auto first = text.find_first_not_of(space);
    // Text of white space alone ends here, because substr throws when told to start at npos.
    // Otherwise "  ab " has its first character at 2 and its last at 3, which gives a length of 2.
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

} // namespace account_screen
