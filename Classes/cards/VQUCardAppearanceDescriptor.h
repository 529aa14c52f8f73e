#pragma once

#include "platform/ui/Color.h"

#include <memory>
#include <optional>
#include <string>

class VQUCardAppearanceDescriptor;
using VQUCardAppearanceDescriptorPtr = std::shared_ptr<VQUCardAppearanceDescriptor>;

// How a card is drawn as a whole: side gaps, border, corner radius and its colours. The page
// keeps a default and hands each card a copy; the card table and its cells draw from it.
class VQUCardAppearanceDescriptor {
public:
    VQUCardAppearanceDescriptor();

    // A new descriptor with this one's values and colours.
    VQUCardAppearanceDescriptorPtr copy() const;

    // Each stores the lower-cased text and the colour of "ch,<text>" (none when unreadable);
    // no text clears both.
    void setBackgroundColorWithHexString(std::optional<std::string> hex);
    void setBorderColorWithHexString(std::optional<std::string> hex);
    void setOutsideBackgroundColorWithHexString(std::optional<std::string> hex);

    bool strokeBorder() const { return strokeBorder_; }
    void setStrokeBorder(bool value) { strokeBorder_ = value; }
    // Square top corners and no top border inset on the card's first row.
    bool ignoresLeadingCorners() const { return ignoresLeadingCorners_; }
    void setIgnoresLeadingCorners(bool value) { ignoresLeadingCorners_ = value; }
    double gapFromLeftEdge() const { return gapFromLeftEdge_; }
    void setGapFromLeftEdge(double value) { gapFromLeftEdge_ = value; }
    double gapFromRightEdge() const { return gapFromRightEdge_; }
    void setGapFromRightEdge(double value) { gapFromRightEdge_ = value; }
    double borderWidth() const { return borderWidth_; }
    void setBorderWidth(double value) { borderWidth_ = value; }
    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double value) { cornerRadius_ = value; }
    // 0: a selected row takes the highlight view's own colour; 1: the card background darkened.
    unsigned long selectionStyle() const { return selectionStyle_; }
    void setSelectionStyle(unsigned long value) { selectionStyle_ = value; }

    const platform::ColorPtr& borderColor() const { return borderColor_; }
    const std::optional<std::string>& borderColorHexString() const { return borderColorHexString_; }
    const platform::ColorPtr& backgroundColor() const { return backgroundColor_; }
    const std::optional<std::string>& backgroundColorHexString() const { return backgroundColorHexString_; }
    const platform::ColorPtr& outsideBackgroundColor() const { return outsideBackgroundColor_; }
    const std::optional<std::string>& outsideBackgroundColorHexString() const { return outsideBackgroundColorHexString_; }

    // The width the border takes: borderWidth when stroked, else 0.
    double strokeWidth() const { return strokeBorder_ ? borderWidth_ : 0; }
    // The radius the outline is drawn with: cornerRadius when at least 1 and at least twice the
    // stroke width, else 0 (a smaller radius would not clear the border).
    double effectiveCornerRadius() const { return cornerRadius_ >= 1 && cornerRadius_ >= 2 * strokeWidth() ? cornerRadius_ : 0; }

private:
    static void setColor(std::optional<std::string> hex, std::optional<std::string>& storedHex, platform::ColorPtr& storedColor);

    bool strokeBorder_ = true;
    bool ignoresLeadingCorners_ = false;
    double gapFromLeftEdge_ = 5;
    double gapFromRightEdge_ = 5;
    double borderWidth_ = 1;
    double cornerRadius_ = 3;
    platform::ColorPtr borderColor_;
    std::optional<std::string> borderColorHexString_;
    platform::ColorPtr backgroundColor_;
    std::optional<std::string> backgroundColorHexString_;
    unsigned long selectionStyle_ = 0;
    platform::ColorPtr outsideBackgroundColor_;
    std::optional<std::string> outsideBackgroundColorHexString_;
};
