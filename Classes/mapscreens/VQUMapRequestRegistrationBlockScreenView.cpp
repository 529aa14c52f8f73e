/*
 * Builds the panel in two stages: the constructor creates the subviews, then make attaches them
 * and gives the two buttons their actions. A tap runs from the button through a weak pointer to
 * the panel's handler, which passes it to the delegate if that still exists. layoutSubviews works
 * out the frames from the content view's current size: texts and picture around the middle,
 * buttons up from the bottom edge.
 */
#include "Classes/mapscreens/VQUMapRequestRegistrationBlockScreenView.h"

#include "Classes/ui/UIColor+VQF.h"
#include "Classes/ui/VQULocalizedString.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

// The weak pointer needed for the button actions can only come from a shared owner, which does not
// exist yet while the constructor runs. A panel constructed without this method shows no subviews
// and reports no taps.
std::shared_ptr<VQUMapRequestRegistrationBlockScreenView> VQUMapRequestRegistrationBlockScreenView::make(platform::Rect frame) {
    auto panel = std::make_shared<VQUMapRequestRegistrationBlockScreenView>(frame);
    // The background goes in before the content view, so that the texts and buttons lie above it.
    panel->addSubview(panel->backgroundImageView_);
    panel->addSubview(panel->contentView_);
    for (const platform::ViewPtr& view : std::initializer_list<platform::ViewPtr>{
             panel->subtitleLabel_, panel->titleLabel_, panel->assetView_, panel->createButton_, panel->signInButton_})
        panel->contentView_->addSubview(view);
    // The panel owns the buttons, so an action holding the panel strongly would form a cycle and
    // neither would be freed.
    std::weak_ptr<VQUMapRequestRegistrationBlockScreenView> weak = panel;
    panel->createButton_->addTarget(
        panel.get(),
        [weak](platform::Control&) {
            if (auto self = weak.lock()) self->handleCreateAccountButton();
        },
        platform::ControlEventTouchUpInside);
    panel->signInButton_->addTarget(
        panel.get(),
        [weak](platform::Control&) {
            if (auto self = weak.lock()) self->handleSignInButton();
        },
        platform::ControlEventTouchUpInside);
    return panel;
}

VQUMapRequestRegistrationBlockScreenView::VQUMapRequestRegistrationBlockScreenView(platform::Rect frame) : platform::View(frame) {
    const unsigned stretch = platform::AutoresizingFlexibleWidth | platform::AutoresizingFlexibleHeight;
    setBackgroundColor(platform::Color::colorWithWhite(0, 0.9));
    backgroundImageView_ = std::make_shared<platform::ImageView>(bounds());
    backgroundImageView_->setAutoresizingMask(stretch);
    // Leaves margins of 10 at the sides and 20 above and below; the flexible mask keeps them when
    // the panel is resized.
    contentView_ = std::make_shared<platform::View>(platform::Rect{10, 20, bounds().size.width - 20, bounds().size.height - 40});
    contentView_->setBackgroundColor(platform::Color::clearColor());
    contentView_->setAutoresizingMask(stretch);

    // layoutSubviews reads the picture's size from this view's frame and only moves it, so the
    // size set here from the image lasts.
    assetView_ = std::make_shared<platform::ImageView>(platform::Image::imageNamed("ios7_ic-popup-map-signin"));
    titleLabel_ = std::make_shared<platform::Label>();
    titleLabel_->setText(VQULocalizedString::mapsMyMusicBlockScreenMessageTitle());
    titleLabel_->setFont(platform::Font::boldSystemFontOfSize(18));
    titleLabel_->setTextColor(platform::Color::whiteColor());
    subtitleLabel_ = std::make_shared<platform::Label>();
    subtitleLabel_->setText(VQULocalizedString::mapsMyMusicBlockScreenMessageSubtitle());
    subtitleLabel_->setFont(platform::Font::systemFontOfSize(17));
    subtitleLabel_->setTextColor(vqf_colorFromString("ch,A5A5A5"));
    // Zero lines means no limit, so both texts can wrap into the height that layoutSubviews
    // measures for them.
    for (auto* label : {&titleLabel_, &subtitleLabel_}) {
        (*label)->setTextAlignment(platform::TextAlignment::Center);
        (*label)->setNumberOfLines(0);
        (*label)->setBackgroundColor(platform::Color::clearColor());
    }

    // Worked out once, from the first frame: a panel 320 wide has content 300 wide and buttons of
    // 300 - 2 * 15 = 270.
    buttonWidth_ = contentView_->bounds().size.width - 2 * kButtonInset;
    const auto makeButton = [](const std::string& title, platform::ColorPtr background) {
        auto button = std::make_shared<platform::Button>(platform::Rect{}, platform::ButtonType::Custom);
        button->setTitle(title, platform::ControlStateNormal);
        button->setTitleColor(platform::Color::whiteColor(), platform::ControlStateNormal);
        button->setBackgroundColor(std::move(background));
        button->setCornerRadius(4);
        return button;
    };
    createButton_ = makeButton(VQULocalizedString::accountRegisterButtonTitleStringKey(), vqf_colorFromString("ch,F26522"));
    signInButton_ = makeButton(VQULocalizedString::accountCreateAccountLoginTitleStringKey(), platform::Color::blackColor());
}

// Without a living delegate the tap has no effect. The panel neither hides nor removes itself
// here; that is up to the delegate.
void VQUMapRequestRegistrationBlockScreenView::handleCreateAccountButton() {
    if (auto delegate = delegate_.lock()) delegate->mapRequestRegistrationBlockScreenUserChoseCreateAccount(*this);
}

void VQUMapRequestRegistrationBlockScreenView::handleSignInButton() {
    if (auto delegate = delegate_.lock()) delegate->mapRequestRegistrationBlockScreenUserChoseSignIn(*this);
}

void VQUMapRequestRegistrationBlockScreenView::layoutSubviews() {
    platform::View::layoutSubviews();
    const platform::Size content = contentView_->bounds().size;
    const double textWidth = std::min(kTextMaxWidth, content.width);
    const auto textHeight = [&](platform::Label& label) {
        // The height of 1e6 stands for no limit, so only the width makes the text wrap. Rounding
        // up keeps the last line from being cut: 41.2 becomes 42, while 12 is raised to the
        // minimum of 30.
        return std::max(kTextMinHeight, std::ceil(label.sizeThatFits({textWidth, 1e6}).height));
    };
    const double subtitleHeight = textHeight(*subtitleLabel_);
    const double titleHeight = textHeight(*titleLabel_);
    const platform::Size asset = assetView_->frame().size;
    // The explanation sits in the middle unless that would push the picture above the top:
    // then the picture's top stays at the top and the texts follow below it.
    double subtitleY = std::floor((content.height - subtitleHeight) * 0.5);
    // For content 440 high, a subtitle of 60, a title of 30 and a picture of 120, subtitleY is 190
    // and the picture's top 190 - 10 - 30 - 10 - 120 = 20, so nothing moves. A picture of 200
    // gives -60: the subtitle drops to 250, the title to 210, and the picture starts at 0.
    const double assetY = subtitleY - kTextGap - titleHeight - kTextGap - asset.height;
    if (assetY < 0) subtitleY -= assetY;
    const double titleY = subtitleY - kTextGap - titleHeight;
    const double textX = std::floor((content.width - textWidth) * 0.5);
    subtitleLabel_->setFrame({textX, subtitleY, textWidth, subtitleHeight});
    titleLabel_->setFrame({textX, titleY, textWidth, titleHeight});
    assetView_->setFrame(
        {std::floor((content.width - asset.width) * 0.5), titleY - kTextGap - asset.height, asset.width, asset.height});

    const double buttonX = std::floor((content.width - buttonWidth_) * 0.5);
    // The buttons are stacked from the bottom, apart from the texts: in content 440 high sign-in
    // starts at 440 - 5 - 46 = 389 and create-account at 389 - 10 - 46 = 333.
    const double signInY = content.height - kBottomPadding - kButtonHeight;
    signInButton_->setFrame({buttonX, signInY, buttonWidth_, kButtonHeight});
    createButton_->setFrame({buttonX, signInY - kButtonGap - kButtonHeight, buttonWidth_, kButtonHeight});
}
