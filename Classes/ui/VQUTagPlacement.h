#pragma once

#include "platform/ui/AttributedString.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>

// A small text badge pinned to one corner of a host view. Main thread only.
class VQUTagPlacement {
public:
    enum Corner : unsigned { TopLeft = 0, TopRight = 1, BottomLeft = 2, BottomRight = 3 };

    explicit VQUTagPlacement(platform::AttributedString attributedText);
    // A missing text colour is black, a missing background clear; both cover the whole text.
    VQUTagPlacement(platform::AttributedString attributedText, platform::ColorPtr textColor, platform::ColorPtr backgroundColor);
    // A missing font is the system font of 10 points.
    VQUTagPlacement(const std::string& text, platform::ColorPtr textColor, platform::FontPtr font,
                    platform::ColorPtr backgroundColor);

    // A new placement with the same text only.
    static std::shared_ptr<VQUTagPlacement> tagPlacementFromTag(const VQUTagPlacement& tag);

    const platform::AttributedString& attributedText() const { return attributedText_; }
    void setAttributedText(platform::AttributedString text) { attributedText_ = std::move(text); }
    unsigned corner() const { return corner_; }
    void setCorner(unsigned corner) { corner_ = corner; }
    const platform::EdgeInsets& insets() const { return insets_; }
    void setInsets(platform::EdgeInsets insets) { insets_ = insets; }
    bool hasShadow() const { return hasShadow_; }
    void setHasShadow(bool hasShadow);
    const std::shared_ptr<platform::Label>& label() const { return label_; }

    // Rebuilds the label from the current text, corner and insets and adds it to the host.
    void placeInView(platform::View& view);
    // Takes the label out of its host; the placement still refers to it.
    void remove();
    void bringToFront();
    platform::Rect frameForView(const platform::View& view) const;
    void setResizingMask();

private:
    platform::AttributedString attributedText_;
    unsigned corner_ = TopLeft;
    platform::EdgeInsets insets_;
    bool hasShadow_ = false;
    std::shared_ptr<platform::Label> label_;
};

// Every view holds at most one tag.
std::shared_ptr<VQUTagPlacement> tagPlacement(const platform::View& view);
// The same placement again changes nothing; another replaces the held one; null removes it.
void setTagPlacement(platform::View& view, std::shared_ptr<VQUTagPlacement> placement);
