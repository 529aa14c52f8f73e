#pragma once

#include "platform/ui/View.h"

namespace platform {

// A view whose bounds origin is the content offset: the content, of contentSize, moves under it.
class ScrollView : public View {
public:
    explicit ScrollView(Rect frame = {}) : View(frame) {}
    std::string className() const override { return "UIScrollView"; }

    Point contentOffset() const { return bounds().origin; }
    // Moves the content; a subclass re-lays out what became visible.
    virtual void setContentOffset(Point offset, bool animated = false);
    Size contentSize() const { return contentSize_; }
    void setContentSize(Size size) { contentSize_ = size; }
    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool value) { scrollEnabled_ = value; }
    // The largest offset that still shows content: never below zero.
    Point maximumContentOffset() const;

    // A user's drag by delta points of content (positive scrolls down), clamped to the content;
    // nothing happens while scrolling is off.
    void scrollBy(Point delta);

    std::string dumpState() const override;

private:
    Size contentSize_;
    bool scrollEnabled_ = true;
};

} // namespace platform
