#pragma once

#include "VQQuillo/VQMainQueue.h"
#include "platform/ui/Color.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

// The look and texts of the listening screen. A new style has every colour and text absent,
// both switches off and no help action. Hosts share it: the facade switches automatic
// listening off on the host's own object.
class VQ_EXPORT QuillonetStyle {
public:
    bool disableAutomaticStartListening() const { return disableAutomaticStartListening_; }
    void setDisableAutomaticStartListening(bool value) { disableAutomaticStartListening_ = value; }
    const platform::ColorPtr& backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(platform::ColorPtr color) { backgroundColor_ = std::move(color); }
    const platform::ColorPtr& backgroundOverlayColor() const { return backgroundOverlayColor_; }
    void setBackgroundOverlayColor(platform::ColorPtr color) { backgroundOverlayColor_ = std::move(color); }
    const std::optional<std::string>& fontName() const { return fontName_; }
    void setFontName(std::optional<std::string> name) { fontName_ = std::move(name); }
    const platform::ColorPtr& textColor() const { return textColor_; }
    void setTextColor(platform::ColorPtr color) { textColor_ = std::move(color); }
    const platform::ColorPtr& buttonTintColor() const { return buttonTintColor_; }
    void setButtonTintColor(platform::ColorPtr color) { buttonTintColor_ = std::move(color); }
    const platform::ColorPtr& ringColor() const { return ringColor_; }
    void setRingColor(platform::ColorPtr color) { ringColor_ = std::move(color); }
    bool useWhiteAttribution() const { return useWhiteAttribution_; }
    void setUseWhiteAttribution(bool value) { useWhiteAttribution_ = value; }
    // The help action: sent to the target (held weakly) when a touch on the help button ends
    // inside it; the button shows only when both are set.
    std::shared_ptr<void> helpTarget() const { return helpTarget_.lock(); }
    void setHelpTarget(const std::shared_ptr<void>& target) { helpTarget_ = target; }
    const std::function<void()>& helpSelector() const { return helpSelector_; }
    void setHelpSelector(std::function<void()> selector) { helpSelector_ = std::move(selector); }
    const std::optional<std::string>& titleText() const { return titleText_; }
    void setTitleText(std::optional<std::string> text) { titleText_ = std::move(text); }
    const std::optional<std::string>& subtitleText() const { return subtitleText_; }
    void setSubtitleText(std::optional<std::string> text) { subtitleText_ = std::move(text); }
    const std::optional<std::string>& hintTitleText() const { return hintTitleText_; }
    void setHintTitleText(std::optional<std::string> text) { hintTitleText_ = std::move(text); }
    const std::optional<std::string>& hintSubtitleText() const { return hintSubtitleText_; }
    void setHintSubtitleText(std::optional<std::string> text) { hintSubtitleText_ = std::move(text); }

private:
    bool disableAutomaticStartListening_ = false;
    platform::ColorPtr backgroundColor_;
    platform::ColorPtr backgroundOverlayColor_;
    std::optional<std::string> fontName_;
    platform::ColorPtr textColor_;
    platform::ColorPtr buttonTintColor_;
    platform::ColorPtr ringColor_;
    bool useWhiteAttribution_ = false;
    std::weak_ptr<void> helpTarget_;
    std::function<void()> helpSelector_;
    std::optional<std::string> titleText_;
    std::optional<std::string> subtitleText_;
    std::optional<std::string> hintTitleText_;
    std::optional<std::string> hintSubtitleText_;
};
