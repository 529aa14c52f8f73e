/*
 * Gives the account screens a timed message banner and fills their views from one section of the
 * configuration. Lookups go to the shared VQUAccountCreationSignInManager with the page name given
 * at construction. The button and label functions build on uiElementHTML, which builds on
 * uiElementText, so a missing key travels up as an empty optional and ends as a cleared text. The
 * screen must be owned by a shared pointer before a banner is shown, because the timer holds on to
 * it.
 */
#include "Classes/accountui/VQUAccountViewControllerHelperFunctions.h"

#include "Classes/accountui/VQUAccountCreationSignInManager.h"
#include "Classes/net/VQUTransitionImageView.h"
#include "Classes/ui/NSString+VQ_HTML.h"
#include "Classes/ui/UIColor+VQF.h"
#include "Classes/ui/VQULabelWithEdgeInsets.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"

#include <algorithm>

#include <cmath>

// Each call makes its own banner and timer and cancels no earlier one, so two calls in quick
// succession overlap with the later banner on top. A missing message shows as an empty text.
void VQUAccountViewControllerHelperFunctions::showBanner(const std::optional<std::string>& message, bool isError) {
    auto root = view();
    const double width = root->bounds().width();
    // The height of 10 is only a start value; sizeToFit replaces it below.
    auto banner = std::make_shared<VQULabelWithEdgeInsets>(platform::Rect{0, 0, width, 10});
    banner->setNumberOfLines(0);
    banner->setEdgeInsets({kBannerInset, kBannerInset, kBannerInset, kBannerInset});
    banner->setText(message.value_or(""));
    banner->setFont(platform::Font::boldSystemFontOfSize(16));
    banner->setTextAlignment(platform::TextAlignment::Center);
    banner->setTextColor(platform::Color::whiteColor());
    banner->sizeToFit();
    const double height = banner->frame().height();
    // It rests under the title bar, which the content runs beneath, and slides out from behind it.
    const double top = topLayoutGuideLength();
    // Sizing to fit may also narrow the label to its text, so only the height is kept and the full
    // width is set again. With top 64 and height 47 the banner starts at y = 17, its lower edge
    // exactly at 64.
    banner->setFrame({0, top - height, width, height});
    banner->setBackgroundColor(isError ? vqf_colorFromString(kBannerErrorColor)
                                       : platform::Color::colorWithRed(0.1, 0.5, 0.0, 0.85));
    root->addSubview(banner);
    platform::View::animateWithDuration(kBannerSlideDuration, [banner, top, width, height] {
        banner->setFrame({0, top, width, height});
    });
    // Its stay is timed on the main queue, not by the slide: a window whose animations end at once
    // still shows it for as long. The timer holds the banner and the screen until it has gone.
    auto self = shared_from_this();
    (void)platform::DispatchQueue::main()->after(kBannerSlideDuration + kBannerStillDuration, [banner, self, top, height] {
        // Reached 0.3 + 2.0 = 2.3 s after the call, which leaves the banner at rest for 2 s
        // between its slides.
        platform::View::animateWithDuration(
            kBannerSlideDuration,
            [banner, self, top, height] {
                // The width is read anew because the root view may have changed size since the
                // banner was made.
                banner->setFrame({0, top - height, self->view()->bounds().width(), height});
            },
            [banner, self](bool) { banner->removeFromSuperview(); });
    });
}

// Null for a missing key is passed straight on as the background colour by the functions below, so
// no default colour steps in.
platform::ColorPtr VQUAccountViewControllerHelperFunctions::uiElementColor(const std::string& key) const {
    auto found = VQUAccountCreationSignInManager::sharedInstance()->uiElementConfigValue(key, uiElementConfigPageName_);
    return found.value ? vqf_colorFromHexString(*found.value) : nullptr;
}

std::optional<std::string> VQUAccountViewControllerHelperFunctions::uiElementText(const std::string& key) const {
    return VQUAccountCreationSignInManager::sharedInstance()->uiElementConfigText(key, uiElementConfigPageName_);
}

std::optional<platform::AttributedString>
VQUAccountViewControllerHelperFunctions::uiElementHTML(const std::string& key, const platform::FontPtr& baseFont) const {
    // Missing and empty stay apart: no text gives nullopt, while an empty text is still parsed and
    // returned. Callers that want to skip both must test for both.
    auto text = uiElementText(key);
    if (!text) return std::nullopt;
    return vq_attributedStringFromSimpleHTMLWithBaseFont(*text, baseFont);
}

void VQUAccountViewControllerHelperFunctions::applyButtonConfig(platform::Button& button, const std::string& textKey,
                                                                const std::optional<std::string>& colorKey) const {
    // The label's present font is the base of the title, so a caller has to set the font before
    // this call.
    button.setAttributedTitle(uiElementHTML(textKey, button.titleLabel()->font()), platform::ControlStateNormal);
    button.titleLabel()->setAdjustsFontSizeToFitWidth(true);
    // Without a colour key the background stays as it was; with a key that has no value it is set
    // to null.
    if (colorKey) button.setBackgroundColor(uiElementColor(*colorKey));
}

void VQUAccountViewControllerHelperFunctions::applyLabelConfig(platform::Label& label, const std::string& key) const {
    auto text = uiElementHTML(key, label.font());
    // A missing text becomes an empty string, so that no earlier text stays in the label.
    label.setAttributedText(text.value_or(platform::AttributedString()));
}

void VQUAccountViewControllerHelperFunctions::applyBackgroundConfig(VQUTransitionImageView* backgroundImageView) {
    view()->setBackgroundColor(uiElementColor("page_background_color"));
    // A screen without a picture may pass null and still gets its page colour.
    if (!backgroundImageView) return;
    auto found =
        VQUAccountCreationSignInManager::sharedInstance()->uiElementConfigValue("page_background_img", uiElementConfigPageName_);
    // The width is the one at the moment of the call, cut to whole points: 414.7 gives 414.
    backgroundImageView->setImageURL(found.value, static_cast<long>(std::trunc(view()->bounds().width())));
    // The picture sinks into the page colour, so that the light texts and links over it read on
    // its brightest parts too.
    backgroundImageView->setAlpha(kBackgroundPictureAlpha);
}

// Gives 0 without a navigation controller, with a hidden bar, or while the root view has no
// superview and a position relative to the bar would mean nothing.
double VQUAccountViewControllerHelperFunctions::contentTop() {
    auto navigation = navigationController();
    if (!navigation || navigation->isNavigationBarHidden() || !view()->superview()) return 0;
    const auto bar = navigation->navigationBar();
    // The bar's frame is in its superview's coordinates, so the superview does the conversion. A
    // bar with its lower edge at 64 gives 64 when the root view starts at 0. If the root view
    // starts at 70, the result is -6, which the line below raises to 0.
    const auto barBottom = bar->superview() ? bar->superview()->convertRectToView(bar->frame(), view().get()).maxY() : 0;
    return std::max(0.0, barBottom);
}
