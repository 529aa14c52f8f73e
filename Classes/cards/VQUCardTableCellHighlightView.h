#pragma once

#include "Classes/cards/VQUCardCellPosition.h"
#include "platform/ui/View.h"

// The selected background of a card cell: the card's piece at the cell's position, less the
// insets, filled with the highlight colour and rounded like the card's outline there.
class VQUCardTableCellHighlightView : public platform::View {
public:
    explicit VQUCardTableCellHighlightView(platform::Rect frame = {});
    std::string className() const override { return "VQUCardTableCellHighlightView"; }

    bool ignoresLeadingCorners() const { return ignoresLeadingCorners_; }
    void setIgnoresLeadingCorners(bool value) {
        ignoresLeadingCorners_ = value;
        setNeedsDisplay();
    }
    const platform::ColorPtr& highlightColor() const { return highlightColor_; }
    void setHighlightColor(platform::ColorPtr color) {
        highlightColor_ = std::move(color);
        setNeedsDisplay();
    }
    unsigned long position() const { return position_; }
    void setPosition(unsigned long position);
    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double radius) {
        cornerRadius_ = radius;
        setNeedsDisplay();
    }
    const platform::EdgeInsets& insetEdgesForColorRect() const { return insetEdgesForColorRect_; }
    void setInsetEdgesForColorRect(platform::EdgeInsets insets);

    // The rounded corners at this position: the top two, none, the bottom two, or all four.
    unsigned roundedCorners() const;
    void drawRect(cairo_t* cr, const platform::Rect& rect) override;

private:
    bool ignoresLeadingCorners_ = false;
    platform::ColorPtr highlightColor_;
    unsigned long position_ = VQUCardCellPositionMiddle;
    double cornerRadius_ = 0;
    platform::EdgeInsets insetEdgesForColorRect_;
};
