#pragma once

#include "platform/ui/AttributedString.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <optional>
#include <string>

class VQUTransitionImageView;
namespace platform {
class Button;
class Label;
} // namespace platform

// What the account screens share: the sliding message banner and their section of the
// registration UI configuration (texts, colours, background). Main thread only.
class VQUAccountViewControllerHelperFunctions : public platform::ViewController {
public:
    static constexpr double kBannerSlideDuration = 0.3;
    static constexpr double kBannerStillDuration = 2.0;
    static constexpr double kBannerInset = 14;
    static constexpr const char* kBannerErrorColor = "ch,f4511e";

    explicit VQUAccountViewControllerHelperFunctions(std::string uiElementConfigPageName)
        : uiElementConfigPageName_(std::move(uiElementConfigPageName)) {}

    const std::string& uiElementConfigPageName() const { return uiElementConfigPageName_; }

    // Slides the message down from the top of the root view and away again about 2.6 s later.
    void showBanner(const std::optional<std::string>& message, bool isError);
    // The section's colour for the key; none when no source has the key.
    platform::ColorPtr uiElementColor(const std::string& key) const;

protected:
    // The section's text: the server's unchanged, the plist's localised; none when missing.
    std::optional<std::string> uiElementText(const std::string& key) const;
    // The text read as simple HTML in the base font; none when missing.
    std::optional<platform::AttributedString> uiElementHTML(const std::string& key, const platform::FontPtr& baseFont) const;
    // Normal-state attributed title (cleared when missing) and background colour; the title
    // shrinks to fit.
    void applyButtonConfig(platform::Button& button, const std::string& textKey,
                           const std::optional<std::string>& colorKey) const;
    void applyLabelConfig(platform::Label& label, const std::string& key) const;
    // Where content starts: below the navigation bar while it shows over the root view.
    double contentTop();
    // Background colour and image (at the root view's whole-point width; none passes no URL).
    void applyBackgroundConfig(VQUTransitionImageView* backgroundImageView);
    static constexpr double kBackgroundPictureAlpha = 0.35;

private:
    std::string uiElementConfigPageName_;
};
