#pragma once

#include "Classes/ui/VQUCustomLeftRightIconPadding.h"

#include "platform/ui/TextField.h"

// A bordered text field whose side views and clear button sit at configurable paddings and whose
// text takes the room between them: 12 points from the left without a shown left view, nothing
// reserved on the right while neither the right view nor the clear button shows.
class VQUCustomLeftRightIconPaddingTextField : public platform::TextField {
public:
    VQUCustomLeftRightIconPaddingTextField();
    std::string className() const override { return "VQUCustomLeftRightIconPaddingTextField"; }

    const VQUCustomLeftRightIconPadding& padding() const { return padding_; }
    void setPadding(const VQUCustomLeftRightIconPadding& padding) {
        padding_ = padding;
        setNeedsLayout();
    }
    // The platform's clear button width, as last measured.
    double clearButtonWidth() const { return clearButtonWidth_; }

    platform::Rect textRectForBounds(const platform::Rect& bounds) const override { return textArea(bounds); }
    platform::Rect editingRectForBounds(const platform::Rect& bounds) const override { return textArea(bounds); }
    platform::Rect leftViewRectForBounds(const platform::Rect& bounds) const override;
    platform::Rect rightViewRectForBounds(const platform::Rect& bounds) const override;
    platform::Rect clearButtonRectForBounds(const platform::Rect& bounds) const override;

private:
    bool modeShows(platform::TextFieldViewMode mode) const;
    platform::Rect textArea(const platform::Rect& bounds) const;

    VQUCustomLeftRightIconPadding padding_;
    mutable double clearButtonWidth_ = 19;
};
