/*
 * Lays out a fixed-height panel with a title, a subtitle and two centred buttons, and passes the
 * button taps to a delegate. The constructor makes and measures the parts; create then puts them
 * into the view tree and connects the taps. The delegate is held weakly, so the panel never keeps
 * its owner alive.
 */
#include "Classes/settings/VQUPreferencesSettingsOfferView.h"

#include "Classes/ui/UIColor+VQF.h"
#include "Classes/ui/VQUIAppearanceFactory.h"
#include "Classes/ui/VQULocalizedString.h"

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

#include <algorithm>
#include <cmath>

namespace {

// The one white value is used for red, green and blue, so 0.9 gives a light grey and 0.65 a darker
// one. The flexible width lets the text follow the panel when it is resized.
std::shared_ptr<platform::Label> offerLabel(platform::Rect frame, double white, platform::FontPtr font, const char* key) {
    auto label = std::make_shared<platform::Label>(frame);
    label->setTextAlignment(platform::TextAlignment::Center);
    label->setLineBreakMode(platform::LineBreakMode::ByWordWrapping);
    label->setBackgroundColor(platform::Color::clearColor());
    label->setTextColor(platform::Color::colorWithRed(white, white, white, 1));
    label->setFont(std::move(font));
    label->setAutoresizingMask(platform::AutoresizingFlexibleWidth);
    label->setText(VQULocalizedString::localizedStringForKey(key));
    return label;
}

std::shared_ptr<platform::Button> offerButton(const char* key, platform::ColorPtr titleColor) {
    auto button = std::make_shared<platform::Button>(platform::Rect{}, platform::ButtonType::Custom);
    // The pressed artwork is the resting look and the other way round, as the panel was designed.
    button->setBackgroundImage(platform::Image::imageNamed("ios7_bttn-settings-create-pressed"), platform::ControlStateNormal);
    button->setBackgroundImage(platform::Image::imageNamed("ios7_bttn-settings-create"), platform::ControlStateHighlighted);
    button->setBackgroundImageCapInsets({10, 4, 10, 4});
    button->titleLabel()->setFont(platform::Font::boldSystemFontOfSize(15));
    button->setTitleColor(platform::Color::blackColor(), platform::ControlStateHighlighted);
    button->setTitleColor(std::move(titleColor), platform::ControlStateNormal);
    button->setTitle(VQULocalizedString::localizedStringForKey(key), platform::ControlStateNormal);
    // Measured against a practically unlimited size so the title stays unwrapped; font and title
    // must be set before this.
    const platform::Size fitting = button->titleLabel()->sizeThatFits({10000, 10000});
    // Adds 20 to the text width and keeps at least 90 by 30: a 60 wide title gives 90, a 100 wide
    // one gives 120. The origin is left at zero for the constructor to place.
    button->setFrame({0, 0, std::max(fitting.width + 20, 90.0), std::max(fitting.height, 30.0)});
    return button;
}

} // namespace

// The tap closures need a weak pointer to the view, which can be had only once a shared_ptr owns
// it, so they are connected here and not in the constructor.
std::shared_ptr<VQUPreferencesSettingsOfferView> VQUPreferencesSettingsOfferView::create(platform::Rect frame) {
    auto view = std::make_shared<VQUPreferencesSettingsOfferView>(Private{}, frame);
    view->addSubview(view->titleLabel_);
    view->addSubview(view->subtitleLabel_);
    view->container_->addSubview(view->createButton_);
    view->container_->addSubview(view->signInButton_);
    view->addSubview(view->container_);
    std::weak_ptr<VQUPreferencesSettingsOfferView> weak = view;
    view->createButton_->addTarget(
        view.get(),
        [weak](platform::Control&) {
            auto self = weak.lock();
            // If either the view or its delegate is gone, the tap does nothing.
            if (auto delegate = self ? self->delegate_.lock() : nullptr)
                delegate->preferencesSettingsOfferViewDidChooseRegister(*self);
        },
        platform::ControlEventTouchUpInside);
    view->signInButton_->addTarget(
        view.get(),
        [weak](platform::Control&) {
            auto self = weak.lock();
            if (auto delegate = self ? self->delegate_.lock() : nullptr)
                delegate->preferencesSettingsOfferViewDidChooseSignIn(*self);
        },
        platform::ControlEventTouchUpInside);
    return view;
}

// The caller's height is ignored in favour of kHeight. Downwards, the title takes 10 to 36, the
// subtitle 36 to 80, and the buttons start at 85.
VQUPreferencesSettingsOfferView::VQUPreferencesSettingsOfferView(Private, platform::Rect frame)
    : View({frame.x(), frame.y(), frame.width(), kHeight}) {
    const double width = frame.width();
    setBackgroundColor(platform::Color::blackColor());
    titleLabel_ = offerLabel({0, 10, width, 26}, 0.9, platform::Font::boldSystemFontOfSize(16),
                             "settingsOfferVarnelloAccountTitleStringKey");
    subtitleLabel_ = offerLabel({10, titleLabel_->frame().maxY(), width - 20, 44}, 0.65, platform::Font::systemFontOfSize(15),
                                "settingsOfferVarnelloAccountSubTitleStringKey");
    subtitleLabel_->setNumberOfLines(2);
    container_ = std::make_shared<platform::View>();
    container_->setBackgroundColor(platform::Color::clearColor());
    // Flexible margins on both sides keep the button pair centred when the width changes, without
    // a new layout.
    container_->setAutoresizingMask(platform::AutoresizingFlexibleLeftMargin | platform::AutoresizingFlexibleRightMargin);
    createButton_ = offerButton("accountRegisterButtonTitleStringKey", vqf_colorFromString("ch,AEAEAE"));
    signInButton_ = offerButton("generalSignInButtonTitleStringKey", VQUIAppearanceFactory::globalTintColor());
    platform::Rect signIn = signInButton_->frame();
    // Both buttons are sized by their translated titles, so the second is placed from the first
    // one's measured width plus a gap of 20.
    signIn.origin.x = createButton_->frame().width() + 20;
    signInButton_->setFrame(signIn);
    const double containerWidth = createButton_->frame().width() + 20 + signIn.width();
    // Rounded down to keep the buttons on whole points: with buttons 120 and 90 wide the container
    // is 230, and in a 375 wide panel 72.5 becomes 72.
    container_->setFrame({std::floor((width - containerWidth) / 2), subtitleLabel_->frame().maxY() + 5, containerWidth,
                          createButton_->frame().height()});
}

// Keeps the height fixed after construction too: position and width are taken over, the height
// asked for is dropped.
void VQUPreferencesSettingsOfferView::setFrame(const platform::Rect& frame) {
    View::setFrame({frame.x(), frame.y(), frame.width(), kHeight});
}
