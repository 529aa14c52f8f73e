/*
 * Builds a vertical stack of labels from an array of segment attributes and lays them out within
 * the view's height. Each container caches its label's measured height, where 0 means it must be
 * measured again. A new text or a new view size resets that cache, and layoutSubviews fills it in
 * before placing the label. requiredHeightWithArrayOfLabelAttributes measures through the same
 * heightForSegment, so a height worked out beforehand follows the same rules for line limits and
 * gaps. The pointers in the attributes array must not be null, since they are dereferenced
 * unchecked.
 */
#include "Classes/ui/VQUSegmentedLabel.h"

#include "platform/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

using namespace platform;

VQUSegmentedLabel::VQUSegmentedLabel(Private, Rect frame, unsigned verticalAlignment)
    : View(frame), verticalAlignment_(verticalAlignment) {}

std::shared_ptr<VQUSegmentedLabel> VQUSegmentedLabel::create(Rect frame, std::shared_ptr<const Attributes> labelAttributes,
                                                             unsigned verticalAlignment) {
    auto view = std::make_shared<VQUSegmentedLabel>(Private{}, frame, verticalAlignment);
    view->setLabelAttributes(std::move(labelAttributes));
    return view;
}

VQUSegmentedLabel::~VQUSegmentedLabel() {
    // Labels are shared with callers through labelAtIndex and may outlive this view, while their
    // handlers hold a bare this; clearing the handlers keeps a later text change from reaching a
    // destroyed view.
    for (auto& container : arrayOfLabelContainers_) container.label->setTextDidChangeHandler({});
}

void VQUSegmentedLabel::setLabelAttributes(std::shared_ptr<const Attributes> labelAttributes) {
    // Compares pointers, so changes made inside the array already held are not picked up here.
    if (labelAttributes == labelAttributes_) return;
    labelAttributes_ = std::move(labelAttributes);
    // A null array counts as an empty one and removes all labels.
    createLabelsFromLabelAttributes(labelAttributes_ ? *labelAttributes_ : Attributes{});
    setNeedsLayout();
}

void VQUSegmentedLabel::setVerticalAlignment(unsigned alignment) {
    if (alignment == verticalAlignment_) return;
    verticalAlignment_ = alignment;
    setNeedsLayout();
}

std::shared_ptr<Label> VQUSegmentedLabel::labelAtIndex(std::size_t index) const {
    if (index >= arrayOfLabelContainers_.size()) return nullptr;
    return arrayOfLabelContainers_[index].label;
}

void VQUSegmentedLabel::setFrame(const Rect& frame) {
    Rect current = this->frame();
    // Wrapping depends on the width, so a new size drops the cached heights; a pure move keeps
    // them.
    if (frame.width() != current.width() || frame.height() != current.height())
        for (auto& container : arrayOfLabelContainers_) container.heightForLabel = 0;
    View::setFrame(frame);
}

// Works in three steps: restyle the containers that can stay, append those that are lacking, drop
// the surplus from the end. Going from 3 segments to 2 restyles labels 0 and 1 and removes label
// 2. Because containers come and go only at the end, the index captured by each text handler stays
// right.
void VQUSegmentedLabel::createLabelsFromLabelAttributes(const Attributes& attributes) {
    const std::size_t reused = std::min(arrayOfLabelContainers_.size(), attributes.size());
    for (std::size_t i = 0; i < reused; ++i) {
        auto& container = arrayOfLabelContainers_[i];
        container.attribues = attributes[i];
        // Read before the restyling and put back after it, so that the owner's text outlasts the
        // change of font.
        AttributedString kept = container.label->attributedText();
        container.label->setFont(attributes[i]->labelFont());
        container.label->setNumberOfLines(int(attributes[i]->maxNumberOfLines()));
        container.label->setAttributedText(kept);
    }
    for (std::size_t i = arrayOfLabelContainers_.size(); i < attributes.size(); ++i) {
        VQUSegmentedLabelInternalContainer container;
        container.attribues = attributes[i];
        // A placeholder frame; layoutSubviews sets the real one once the label has text and room.
        container.label = std::make_shared<Label>(Rect(0, double(i) * 10, 10, 10));
        container.label->setTag(long(i));
        container.label->setFont(attributes[i]->labelFont());
        container.label->setBackgroundColor(Color::clearColor());
        container.label->setNumberOfLines(int(attributes[i]->maxNumberOfLines()));
        container.label->setLineBreakMode(LineBreakMode::ByTruncatingTail);
        addSubview(container.label);
        // The label's owner sets its text; a real change drops the cached height. The handler
        // goes when the label leaves this view or this view goes away.
        container.label->setTextDidChangeHandler([this, i] { labelTextChanged(i); });
        arrayOfLabelContainers_.push_back(std::move(container));
    }
    while (arrayOfLabelContainers_.size() > attributes.size()) {
        auto& container = arrayOfLabelContainers_.back();
        container.label->setTextDidChangeHandler({});
        container.label->removeFromSuperview();
        arrayOfLabelContainers_.pop_back();
    }
}

void VQUSegmentedLabel::labelTextChanged(std::size_t index) {
    if (index >= arrayOfLabelContainers_.size()) return;
    auto& container = arrayOfLabelContainers_[index];
    AttributedString text = container.label->attributedText();
    // The stored text is empty until the first change, so the first one always gets through.
    if (container.currentAttributedText && *container.currentAttributedText == text) return;
    container.currentAttributedText = text;
    container.heightForLabel = 0;
    setNeedsLayout();
}

// True as soon as one run has a font of another size than the base, even if all runs share that
// size. Runs without a font are passed over.
bool VQUSegmentedLabel::attributedStringHasMixedFontSize(const AttributedString& text, double baseFontSize) {
    for (const TextRun& run : text.runs())
        if (run.attributes.font && run.attributes.font->pointSize() != baseFontSize) return true;
    return false;
}

// With a line height of 20.3, rounded up to 21, and limits of 1 to 3 lines, the bounds are 21 and
// 63. A shrinking segment takes 42 for a text measured at 42 and 63 for one measured at 80; one
// that doesn't shrink takes 63 for both. Mixed font sizes make line counts meaningless as heights,
// so the measured height is then used unclamped.
double VQUSegmentedLabel::heightForSegment(const VQUSegmentedLabelAttributes& attributes, const AttributedString& text,
                                           double width) {
    const FontPtr& font = attributes.labelFont() ? attributes.labelFont() : Font::systemFontOfSize(17);
    const float lineHeight = std::ceil(float(font->lineHeight()));
    const float maxH = lineHeight * float(attributes.maxNumberOfLines());
    const float minH = lineHeight * float(attributes.minNumberOfLines());
    TextLayoutOptions options;
    options.font = font;
    options.width = width;
    options.numberOfLines = attributes.maxNumberOfLines() == 1 ? 1 : 0;
    options.lineBreakMode = LineBreakMode::ByWordWrapping;
    const double measured = std::ceil(TextLayout::measure(text, options).size.height);
    const bool mixed = attributedStringHasMixedFontSize(text, font->pointSize());
    if (attributes.shrinkToTextHeight()) {
        double h = measured;
        if (!mixed) {
            // The minimum is applied last, so it wins if the setters have left it above the
            // maximum.
            if (h >= maxH) h = maxH;
            if (h <= minH) h = minH;
        }
        return h;
    }
    return mixed ? measured : maxH;
}

void VQUSegmentedLabel::layoutSubviews() {
    View::layoutSubviews();
    double y = 0;
    for (std::size_t i = 0; i < arrayOfLabelContainers_.size(); ++i) {
        auto& container = arrayOfLabelContainers_[i];
        const AttributedString text = container.label->attributedText();
        if (text.empty()) {
            container.label->setHidden(true);
            continue;
        }
        const EdgeInsets& insets = container.attribues->labelInsets();
        const double width = bounds().width() - insets.left - insets.right;
        if (container.heightForLabel == 0) container.heightForLabel = heightForSegment(*container.attribues, text, width);
        // The gap depends on the index, not on a visible label above: if segment 0 is empty,
        // segment 1 still starts at its own gap.
        if (i > 0) y += container.attribues->gapFromPreviousLabel();
        // A row of fixed height keeps its texts inside it: a label gets the room left, showing
        // the lines that fit, and none without room for its first line.
        const double room = bounds().height() > 0 ? bounds().height() - y : container.heightForLabel;
        const auto& font = container.label->font();
        // For a cached height of 40 and a line height of 20 the threshold is 19.5: with 30 points
        // of room the label is cut to 30, with 19 it is hidden.
        if (font && room < std::min(container.heightForLabel, font->lineHeight()) - 0.5) {
            container.label->setHidden(true);
            continue;
        }
        const double height = std::min(container.heightForLabel, std::max(0.0, room));
        container.label->setFrame({insets.left, y, width, height});
        y += height;
        container.label->setHidden(false);
    }
    // Only 0 centres the stack; any other value leaves it at the top.
    if (verticalAlignment_ != 0) return;
    // Rounded down to whole points: a stack of 61 in a height of 100 moves down by 19. The loop
    // above has just placed the visible labels from the top again, so repeated layouts don't add
    // up the offset.
    const double offset = std::floor(float((bounds().height() - y) * 0.5));
    if (offset <= 0) return;
    for (auto& container : arrayOfLabelContainers_) {
        if (container.label->isHidden()) continue;
        container.label->setFrame(container.label->frame().offsetBy(0, offset));
    }
}

// Stops at the shorter of the two lists; an empty text or a monostate adds neither height nor gap.
// Heights of 21 and 42 with a gap of 4 give 67, or 46 if the first text is empty.
double VQUSegmentedLabel::requiredHeightWithArrayOfLabelAttributes(const Attributes& attributes,
                                                                   const std::vector<TextValue>& texts, double maxWidth) {
    double height = 0;
    for (std::size_t i = 0; i < attributes.size() && i < texts.size(); ++i) {
        AttributedString text;
        if (const auto* attributed = std::get_if<AttributedString>(&texts[i])) {
            text = *attributed;
        } else if (const auto* plain = std::get_if<std::string>(&texts[i])) {
            TextAttributes font;
            // Gives a plain string the segment's own font, so it doesn't count as mixed in size.
            font.font = attributes[i]->labelFont();
            text = AttributedString(*plain, font);
        }
        if (text.empty()) continue;
        if (i > 0) height += attributes[i]->gapFromPreviousLabel();
        const EdgeInsets& insets = attributes[i]->labelInsets();
        height += heightForSegment(*attributes[i], text, maxWidth - insets.left - insets.right);
    }
    return height;
}
