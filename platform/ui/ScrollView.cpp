#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <sstream>

namespace platform {

void ScrollView::setContentOffset(Point offset, bool) {
    Rect b = bounds();
    if (b.origin == offset) return;
    b.origin = offset;
    setBounds(b);
    setNeedsLayout();
}

Point ScrollView::maximumContentOffset() const {
    return {std::max(0.0, contentSize_.width - bounds().width()), std::max(0.0, contentSize_.height - bounds().height())};
}

void ScrollView::scrollBy(Point delta) {
    if (!scrollEnabled_) return;
    Point max = maximumContentOffset();
    Point now = contentOffset();
    setContentOffset({std::clamp(now.x + delta.x, 0.0, max.x), std::clamp(now.y + delta.y, 0.0, max.y)});
}

std::string ScrollView::dumpState() const {
    std::ostringstream out;
    out << "offset=(" << contentOffset().x << "," << contentOffset().y << ") contentSize=(" << contentSize_.width
        << "," << contentSize_.height << ")";
    if (!scrollEnabled_) out << " scrollDisabled";
    return out.str();
}

} // namespace platform
