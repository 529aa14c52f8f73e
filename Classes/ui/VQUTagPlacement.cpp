/*
 * Shows an attributed text as a label in one corner of a host view and ties a placement to its
 * view as an attached object. The constructors funnel into the one that takes finished attributed
 * text, after filling in fonts and colours. setTagPlacement swaps the attached placement and calls
 * placeInView, which measures through frameForView and adds a fresh label. A changed text, corner
 * or inset shows only after the next placeInView, whereas setHasShadow also acts on an existing
 * label.
 */
#include "Classes/ui/VQUTagPlacement.h"

#include "Classes/ui/UIColor+VQF.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextLayout.h"

#include <cmath>

using namespace platform;

namespace {

const char* const kTagPlacementKey = "VQTaggingAdditions.tagPlacement";

// Rebuilds the text run by run, so that each run starts from its own attributes and only the two
// colours are laid over them.
AttributedString withColors(AttributedString text, ColorPtr textColor, ColorPtr backgroundColor) {
    TextAttributes colors;
    colors.foregroundColor = textColor ? std::move(textColor) : Color::blackColor();
    colors.backgroundColor = backgroundColor ? std::move(backgroundColor) : Color::clearColor();
    AttributedString result;
    for (const TextRun& run : text.runs()) {
        TextAttributes attributes = run.attributes;
        attributes.merge(colors);
        result.append(run.text, attributes);
    }
    return result;
}

AttributedString withFont(const std::string& text, FontPtr font) {
    TextAttributes attributes;
    attributes.font = font ? std::move(font) : Font::systemFontOfSize(10);
    return AttributedString(text, attributes);
}

} // namespace

VQUTagPlacement::VQUTagPlacement(AttributedString attributedText) : attributedText_(std::move(attributedText)) {}

VQUTagPlacement::VQUTagPlacement(AttributedString attributedText, ColorPtr textColor, ColorPtr backgroundColor)
    : VQUTagPlacement(withColors(std::move(attributedText), std::move(textColor), std::move(backgroundColor))) {}

VQUTagPlacement::VQUTagPlacement(const std::string& text, ColorPtr textColor, FontPtr font, ColorPtr backgroundColor)
    : VQUTagPlacement(withFont(text, std::move(font)), std::move(textColor), std::move(backgroundColor)) {}

std::shared_ptr<VQUTagPlacement> VQUTagPlacement::tagPlacementFromTag(const VQUTagPlacement& tag) {
    return std::make_shared<VQUTagPlacement>(tag.attributedText());
}

// The result is in the host's coordinates: only the host's size counts, not its origin. For a text
// 20.3 wide on a coloured background, the width is 21 + 6 = 27 and the height 15. At the bottom
// right of a 100 by 80 host with insets of 5, that gives x 68 and y 60.
Rect VQUTagPlacement::frameForView(const View& view) const {
    TextLayoutOptions options;
    options.width = 1000;
    options.lineBreakMode = LineBreakMode::ByTruncatingTail;
    TextMetrics measured = TextLayout::measure(attributedText_, options);
    double w = std::ceil(measured.size.width);
    double h = std::ceil(std::min(measured.size.height, 50.0));
    // A coloured background gets a fixed-height box with room on both sides.
    if (!attributedText_.runs().empty()) {
        // Only the first run decides; the constructors that take colours give all runs the same
        // background.
        const ColorPtr& background = attributedText_.runs().front().attributes.backgroundColor;
        if (background && !isEqualToColor(*background, *Color::clearColor())) {
            w += 6;
            h = 15;
        }
    }
    const Rect host = view.frame();
    double x = 0, y = 0;
    switch (corner_) {
    case TopLeft:
        y = insets_.top;
        x = insets_.left;
        break;
    case TopRight:
        y = insets_.top;
        x = host.width() - w - insets_.right;
        break;
    case BottomLeft:
        y = host.height() - h - insets_.bottom;
        x = insets_.left;
        break;
    case BottomRight:
        y = host.height() - h - insets_.bottom;
        x = host.width() - w - insets_.right;
        break;
    // The corner is a plain number, so a value outside the enum ends here and leaves the tag at
    // the origin.
    default: break;
    }
    return {x, y, w, h};
}

// Frees the margins opposite the corner, so the tag keeps its distance to its own corner when the
// host is resized.
void VQUTagPlacement::setResizingMask() {
    if (!label_) return;
    switch (corner_) {
    case TopLeft: label_->setAutoresizingMask(AutoresizingFlexibleRightMargin | AutoresizingFlexibleBottomMargin); break;
    case TopRight: label_->setAutoresizingMask(AutoresizingFlexibleLeftMargin | AutoresizingFlexibleBottomMargin); break;
    case BottomLeft: label_->setAutoresizingMask(AutoresizingFlexibleRightMargin | AutoresizingFlexibleTopMargin); break;
    case BottomRight: label_->setAutoresizingMask(AutoresizingFlexibleLeftMargin | AutoresizingFlexibleTopMargin); break;
    default: break;
    }
}

void VQUTagPlacement::placeInView(View& view) {
    remove();
    label_ = std::make_shared<Label>(Rect(0, 0, 30, 20));
    label_->setClipsToBounds(false);
    label_->setAttributedText(attributedText_);
    label_->setTextAlignment(TextAlignment::Center);
    label_->setFrame(frameForView(view));
    setResizingMask();
    view.addSubview(label_);
    // Comes after the frame is set, because the shadow path is built from the label's bounds. It
    // also brings a flag that was set before there was a label onto the new one.
    setHasShadow(hasShadow_);
}

void VQUTagPlacement::remove() {
    if (label_) label_->removeFromSuperview();
}

void VQUTagPlacement::bringToFront() {
    if (!label_) return;
    if (auto host = label_->superview()) host->bringSubviewToFront(label_);
}

void VQUTagPlacement::setHasShadow(bool hasShadow) {
    hasShadow_ = hasShadow;
    if (!label_) return;
    LayerShadow& shadow = label_->layerShadow();
    if (!hasShadow) {
        shadow.shadowOpacity = 0;
        return;
    }
    const Rect bounds = label_->bounds();
    shadow.shadowPath = BezierPath::pathWithRect({bounds.x(), bounds.y(), bounds.width() - 4, bounds.height()});
    ColorPtr dark = vqf_colorFromHexString("262626FF");
    shadow.shadowColor = dark;
    shadow.shadowRadius = 4;
    shadow.shadowOffset = {0, 0};
    shadow.shadowOpacity = 1.0;
    shadow.shouldRasterize = true;
    // A rasterized layer is cached as a bitmap, which would look blurred on a dense screen without
    // the screen's scale.
    shadow.rasterizationScale = Screen::scale();
    label_->setBorderColor(dark);
    label_->setBorderWidth(0.75);
}

std::shared_ptr<VQUTagPlacement> tagPlacement(const View& view) {
    // The cast is unchecked, so nothing but a VQUTagPlacement may be attached under this key.
    return std::static_pointer_cast<VQUTagPlacement>(view.attachedObject(kTagPlacementKey));
}

void setTagPlacement(View& view, std::shared_ptr<VQUTagPlacement> placement) {
    std::shared_ptr<VQUTagPlacement> held = tagPlacement(view);
    if (held == placement) return;
    if (held) held->remove();
    // The new placement may still have a label in another host, so that label is taken out before
    // the placement is attached here.
    if (placement) placement->remove();
    view.setAttachedObject(kTagPlacementKey, placement);
    if (placement) placement->placeInView(view);
}
