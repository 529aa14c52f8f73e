#pragma once

#include "platform/ui/TextField.h"

#include <string>

// The line of a list cell that says when a search was made: "@ " and the time text the cell
// hands it. It formats no date and takes no touches (they go to the cell). Main thread.
class SearchTimeView : public platform::TextField {
public:
    static constexpr unsigned long kAccessibilityTraitStaticText = 1u << 6;

    // Both sizes look the same; a caller that wants another font sets it afterwards.
    SearchTimeView(platform::Rect frame, bool isSmallSize);
    std::string className() const override { return "SearchTimeView"; }

    // Shows "@ " and the text (a missing text shows as empty).
    void setText(const std::string& text) override;
    // As wide and tall as its one line of text, so a cell's sizeToFit shows the whole time.
    platform::Size sizeThatFits(platform::Size size) const override;
    unsigned long accessibilityTraits() const { return kAccessibilityTraitStaticText; }
};
