#include "Classes/accountui/VQUAccountScreenParts.h"

#include "Classes/analytics/LOG_GAEvent_UiEvent2.h"

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationController.h"

namespace account_screen {

std::shared_ptr<platform::Label> makeLabel(double fontSize, bool bold) {
    auto label = std::make_shared<platform::Label>();
    label->setFont(bold ? platform::Font::boldSystemFontOfSize(fontSize) : platform::Font::systemFontOfSize(fontSize));
    label->setTextColor(platform::Color::whiteColor());
    label->setNumberOfLines(0);
    return label;
}

void addCloseButtonWhenRoot(platform::ViewController& screen, std::function<void()> action) {
    auto navigation = screen.navigationController();
    if (!navigation || navigation->viewControllers().size() != 1) return;
    auto item = std::make_shared<platform::BarButtonItem>("", platform::BarButtonItem::Style::Plain,
                                                          [action = std::move(action)](platform::BarButtonItem&) { action(); });
    item->setImage(platform::Image::imageNamed("icon-navigationbar-x"));
    screen.navigationItem().leftBarButtonItem = item;
}

void logUiEvent(const std::string& page, const std::string& element, const std::string& impression) {
    LOG_GAEvent_UiEvent2::logPageName(platform::Value(page), platform::Value(element), platform::Value(impression));
}

std::string trimmed(const std::string& text) {
    const char* space = " \t\n\r\f\v";
    const auto first = text.find_first_not_of(space);
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

} // namespace account_screen
