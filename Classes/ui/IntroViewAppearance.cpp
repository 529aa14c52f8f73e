/*
 * Builds the account screens' buttons through one shared helper, so the two public button methods
 * differ only in font, title colour and image pair. The bar item methods stand apart: one creates
 * an item and the other recolours an existing one. Nothing is kept between calls, and each button
 * or item created belongs to the caller.
 */
#include "Classes/ui/IntroViewAppearance.h"

#include "Classes/ui/VQUIAppearanceFactory.h"

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace {

// A missing normal image leaves the button with the empty frame it was created with, so the caller
// then has to size it.
std::shared_ptr<platform::Button> introRegistrationButton(const std::string& title, platform::FontPtr font,
                                                          platform::ColorPtr titleColor, const char* image,
                                                          const char* pressedImage) {
    auto button = std::make_shared<platform::Button>(platform::Rect{}, platform::ButtonType::Custom);
    button->setTitle(title, platform::ControlStateNormal);
    button->titleLabel()->setTextAlignment(platform::TextAlignment::Center);
    button->titleLabel()->setFont(std::move(font));
    button->setTitleColor(std::move(titleColor), platform::ControlStateNormal);
    auto background = platform::Image::imageNamed(image);
    button->setBackgroundImage(background, platform::ControlStateNormal);
    button->setBackgroundImage(platform::Image::imageNamed(pressedImage), platform::ControlStateHighlighted);
    // The 4-point strips at the left and right edges keep their width when the button is made
    // wider than its image, so only the middle stretches.
    button->setBackgroundImageCapInsets({0, 4, 0, 4});
    // Only the normal image sets the size; the pressed one is drawn into the same frame.
    if (background) button->setFrame({0, 0, background->size().width, background->size().height});
    return button;
}

} // namespace

std::shared_ptr<platform::Button> IntroViewAppearance::blackButtonWithTitle(const std::string& title) {
    return introRegistrationButton(title, VQUIAppearanceFactory::introWelcomeSigninButtonFont(), platform::Color::whiteColor(),
                                   "bttn-reg-silver", "bttn-reg-silver-pressed");
}

std::shared_ptr<platform::Button> IntroViewAppearance::orangeButtonWithTitle(const std::string& title) {
    return introRegistrationButton(title, VQUIAppearanceFactory::introWelcomeCreateAccountButtonFont(),
                                   platform::Color::blackColor(), "bttn-reg-signin", "bttn-reg-signin-pressed");
}

std::shared_ptr<platform::BarButtonItem> IntroViewAppearance::whiteTextBarButtonWithTitle(const std::string& title) {
    return std::make_shared<platform::BarButtonItem>(title, platform::BarButtonItem::Style::Bordered, nullptr);
}

void IntroViewAppearance::updateTintColorForBlueBarButton(platform::BarButtonItem& item) {
    if (item.isEnabled()) item.setTintColor(VQUIAppearanceFactory::globalTintColor());
}
