#include "Classes/ui/SearchTimeView.h"

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"

SearchTimeView::SearchTimeView(platform::Rect frame, bool /*isSmallSize*/) : platform::TextField(frame) {
    setUserInteractionEnabled(false);
    setFont(platform::Font::fontWithName("HelveticaNeue-Light", 12));
    setBackgroundColor(platform::Color::clearColor());
    setTextColor(platform::Color::colorWithRed(0.6, 0.6, 0.6, 1));
    setAutoresizingMask(platform::AutoresizingFlexibleWidth);
    setTextAlignment(platform::TextAlignment::Left);
}

void SearchTimeView::setText(const std::string& text) { platform::TextField::setText("@ " + text); }
