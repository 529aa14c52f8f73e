#pragma once

#include "Classes/ui/VQUCustomLeftRightIconPadding.h"

#include "platform/ui/TextField.h"

#include <functional>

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
    // Told after every programmatic change of the text (typing is told by the text-did-change
    // notification instead); one observer, replaced by the next.
    void setTextObserver(std::function<void()> observer) { textObserver_ = std::move(observer); }
    void setText(const std::string& text) override;

    // The platform's clear button width, as last measured.
    double clearButtonWidth() const { return clearButtonWidth_; }

    platform::Rect textRectForBounds(const platform::Rect& bounds) const override { return textArea(bounds); }
    platform::Rect editingRectForBounds(const platform::Rect& bounds) const override { return textArea(bounds); }
    // The placeholder stands where the text will.
    platform::Rect placeholderRectForBounds(const platform::Rect& bounds) const override { return textArea(bounds); }
    platform::Rect leftViewRectForBounds(const platform::Rect& bounds) const override;
    platform::Rect rightViewRectForBounds(const platform::Rect& bounds) const override;
    platform::Rect clearButtonRectForBounds(const platform::Rect& bounds) const override;

private:
    bool modeShows(platform::TextFieldViewMode mode) const;
    platform::Rect textArea(const platform::Rect& bounds) const;

    VQUCustomLeftRightIconPadding padding_;
    std::function<void()> textObserver_;
    mutable double clearButtonWidth_ = 19;
};
