/*
 * A text field set up as a passive grey label, which puts a prefix before its text and measures
 * itself by the result.
 */
#include "Classes/ui/SearchTimeView.h"

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/TextLayout.h"

SearchTimeView::SearchTimeView(platform::Rect frame, bool /*isSmallSize*/) : platform::TextField(frame) {
    setUserInteractionEnabled(false);
    setFont(platform::Font::fontWithName("HelveticaNeue-Light", 12));
    setBackgroundColor(platform::Color::clearColor());
    setTextColor(platform::Color::colorWithRed(0.6, 0.6, 0.6, 1));
    setAutoresizingMask(platform::AutoresizingFlexibleWidth);
    setTextAlignment(platform::TextAlignment::Left);
}

// The prefix becomes part of the stored text, so the measurement below includes it.
void SearchTimeView::setText(const std::string& text) { platform::TextField::setText("@ " + text); }

platform::Size SearchTimeView::sizeThatFits(platform::Size) const {
    return platform::TextLayout::measure(text(), font(), 0, 1).size;
}
