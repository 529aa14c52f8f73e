#pragma once

#include "Classes/ui/VQUSegmentedLabelAttributes.h"
#include "Classes/ui/VQUSegmentedLabelInternalContainer.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>
#include <variant>
#include <vector>

// Labels stacked top to bottom, each sized to its text within its segment's line limits. Empty
// segments take no room; the stack is centred vertically unless the alignment says top.
// Main thread only.
class VQUSegmentedLabel : public platform::View {
public:
    using Attributes = std::vector<VQUSegmentedLabelAttributesPtr>;
    using TextValue = std::variant<std::monostate, std::string, platform::AttributedString>;

    // Views link to their superview weakly, so subviews are added once the view is shared.
    static std::shared_ptr<VQUSegmentedLabel> create(platform::Rect frame, std::shared_ptr<const Attributes> labelAttributes,
                                                     unsigned verticalAlignment = 0);
    struct Private {};
    VQUSegmentedLabel(Private, platform::Rect frame, unsigned verticalAlignment);
    ~VQUSegmentedLabel() override;
    std::string className() const override { return "VQUSegmentedLabel"; }

    const std::shared_ptr<const Attributes>& labelAttributes() const { return labelAttributes_; }
    // Nothing happens for the array already held (the same object).
    void setLabelAttributes(std::shared_ptr<const Attributes> labelAttributes);
    unsigned verticalAlignment() const { return verticalAlignment_; }
    void setVerticalAlignment(unsigned alignment);

    std::shared_ptr<platform::Label> labelAtIndex(std::size_t index) const;
    std::size_t numberOfLabels() const { return arrayOfLabelContainers_.size(); }
    const std::vector<VQUSegmentedLabelInternalContainer>& arrayOfLabelContainers() const { return arrayOfLabelContainers_; }

    void setFrame(const platform::Rect& frame) override;
    void layoutSubviews() override;

    // The height the stack needs at a width, for sizing the view before making it.
    static double requiredHeightWithArrayOfLabelAttributes(const Attributes& attributes, const std::vector<TextValue>& texts,
                                                           double maxWidth);
    static bool attributedStringHasMixedFontSize(const platform::AttributedString& text, double baseFontSize);

private:
    void createLabelsFromLabelAttributes(const Attributes& attributes);
    void labelTextChanged(std::size_t index);
    static double heightForSegment(const VQUSegmentedLabelAttributes& attributes, const platform::AttributedString& text,
                                   double width);

    std::shared_ptr<const Attributes> labelAttributes_;
    std::vector<VQUSegmentedLabelInternalContainer> arrayOfLabelContainers_;
    unsigned verticalAlignment_ = 0;
};
