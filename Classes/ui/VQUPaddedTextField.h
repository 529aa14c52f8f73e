#pragma once

#include "platform/ui/TextField.h"

// A text field whose text, editing and placeholder rects keep insets from its edges.
class VQUPaddedTextField : public platform::TextField {
public:
    using TextField::TextField;
    std::string className() const override { return "VQUPaddedTextField"; }

    const platform::EdgeInsets& textInsets() const { return textInsets_; }
    void setTextInsets(const platform::EdgeInsets& insets) { textInsets_ = insets; }

    platform::Rect textRectForBounds(const platform::Rect& bounds) const override;
    platform::Rect editingRectForBounds(const platform::Rect& bounds) const override;
    // The placeholder sits where the text will, not against the border.
    platform::Rect placeholderRectForBounds(const platform::Rect& bounds) const override;

private:
    platform::Rect inset(const platform::Rect& bounds) const;

    platform::EdgeInsets textInsets_;
};
