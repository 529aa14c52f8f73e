#pragma once

#include "platform/ui/Label.h"

// A label that keeps a margin around its text: the text is laid out and drawn inside the bounds
// less the insets, and its fitting size includes them. Main thread only.
class VQULabelWithEdgeInsets : public platform::Label {
public:
    using Label::Label;
    std::string className() const override { return "VQULabelWithEdgeInsets"; }

    const platform::EdgeInsets& edgeInsets() const { return edgeInsets_; }
    // Only stores them: the caller lays out again when it needs to.
    void setEdgeInsets(platform::EdgeInsets insets) { edgeInsets_ = insets; }

    platform::Rect textRectForBounds(const platform::Rect& bounds, int numberOfLines) const override;
    void drawTextInRect(cairo_t* cr, const platform::Rect& rect) override;

private:
    platform::EdgeInsets edgeInsets_;
};
