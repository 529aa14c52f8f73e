#pragma once

#include "Classes/cards/VQUHexColor.h"
#include "platform/ui/Font.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>

// What a card's title row shows. The card table makes a fresh one per card and lets the card
// fill it; the three colours are made here and changed in place, never replaced.
class VQUCardTitleConfiguration {
public:
    VQUCardTitleConfiguration();

    const std::string& titleText() const { return titleText_; }
    void setTitleText(std::string text) { titleText_ = std::move(text); }
    // None: the title row's own font.
    const platform::FontPtr& titleFont() const { return titleFont_; }
    void setTitleFont(platform::FontPtr font) { titleFont_ = std::move(font); }
    const std::string& subtitleText() const { return subtitleText_; }
    void setSubtitleText(std::string text) { subtitleText_ = std::move(text); }
    unsigned long minSubtitleLines() const { return minSubtitleLines_; }
    void setMinSubtitleLines(unsigned long lines) { minSubtitleLines_ = lines; }
    unsigned long maxSubtitleLines() const { return maxSubtitleLines_; }
    void setMaxSubtitleLines(unsigned long lines) { maxSubtitleLines_ = lines; }
    // 0: computed from the texts.
    unsigned long headerHeight() const { return headerHeight_; }
    void setHeaderHeight(unsigned long height) { headerHeight_ = height; }
    // 0 none, 1 disclosure arrow, 2 out arrow, 3 activity indicator.
    unsigned long accessoryType() const { return accessoryType_; }
    void setAccessoryType(unsigned long type) { accessoryType_ = type; }
    VQUHexColor& titleColor() { return titleColor_; }
    const VQUHexColor& titleColor() const { return titleColor_; }
    VQUHexColor& backgroundColor() { return backgroundColor_; }
    const VQUHexColor& backgroundColor() const { return backgroundColor_; }
    VQUHexColor& subtitleColor() { return subtitleColor_; }
    const VQUHexColor& subtitleColor() const { return subtitleColor_; }
    const platform::ViewPtr& accessoryView() const { return accessoryView_; }
    void setAccessoryView(platform::ViewPtr view) { accessoryView_ = std::move(view); }

private:
    std::string titleText_;
    platform::FontPtr titleFont_;
    std::string subtitleText_;
    unsigned long minSubtitleLines_ = 0;
    unsigned long maxSubtitleLines_ = 0;
    unsigned long headerHeight_ = 0;
    unsigned long accessoryType_ = 0;
    VQUHexColor titleColor_;
    VQUHexColor backgroundColor_;
    VQUHexColor subtitleColor_;
    platform::ViewPtr accessoryView_;
};
