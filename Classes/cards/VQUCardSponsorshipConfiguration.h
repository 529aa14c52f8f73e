#pragma once

#include "Classes/cards/VQUHexColor.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"

#include <memory>
#include <optional>
#include <string>

// How one card's sponsor row looks; the card's controller fills it, the card table reads it.
class VQUCardSponsorshipConfiguration {
public:
    // Simple HTML markup allowed.
    const std::string& sponsorTitleText() const { return sponsorTitleText_; }
    void setSponsorTitleText(std::string text) { sponsorTitleText_ = std::move(text); }
    const std::optional<std::string>& sponsorImageURL() const { return sponsorImageURL_; }
    void setSponsorImageURL(std::optional<std::string> url) { sponsorImageURL_ = std::move(url); }
    // An image already at hand; used instead of the URL.
    const std::shared_ptr<const platform::Image>& sponsorImage() const { return sponsorImage_; }
    void setSponsorImage(std::shared_ptr<const platform::Image> image) { sponsorImage_ = std::move(image); }
    // None: the sponsor-title colour role.
    const platform::ColorPtr& sponsorTitleColor() const { return sponsorTitleColor_; }
    void setSponsorTitleColor(platform::ColorPtr color) { sponsorTitleColor_ = std::move(color); }
    // None: the card-title font role.
    const platform::FontPtr& sponsorTitleFont() const { return sponsorTitleFont_; }
    void setSponsorTitleFont(platform::FontPtr font) { sponsorTitleFont_ = std::move(font); }
    // 0 or less: the row's default.
    double sponsorImageMaxHeight() const { return sponsorImageMaxHeight_; }
    void setSponsorImageMaxHeight(double height) { sponsorImageMaxHeight_ = height; }
    // Empty: no background of its own. Changed in place.
    VQUHexColor& backgroundColor() { return backgroundColor_; }
    const VQUHexColor& backgroundColor() const { return backgroundColor_; }

private:
    std::string sponsorTitleText_;
    std::optional<std::string> sponsorImageURL_;
    std::shared_ptr<const platform::Image> sponsorImage_;
    platform::ColorPtr sponsorTitleColor_;
    platform::FontPtr sponsorTitleFont_;
    double sponsorImageMaxHeight_ = 0;
    VQUHexColor backgroundColor_;
};
