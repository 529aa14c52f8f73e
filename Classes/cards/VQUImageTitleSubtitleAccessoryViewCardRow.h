#pragma once

#include "Classes/cards/VQUCardRow.h"
#include "Classes/ui/VQUSegmentedLabel.h"
#include "Classes/ui/VQUSegmentedLabelAttributes.h"
#include "platform/ui/AttributedString.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class VQUTransitionImageView;

// Padding above and below the label stack.
struct VQUTextElementVerticalPadding {
    double top = 0;
    double bottom = 0;
    bool operator==(const VQUTextElementVerticalPadding&) const = default;
};

// The row family of most card rows: an image, a stack of labels (title, subtitle, others) and
// an optional accessory, laid out left to right in the order the row class chooses, with a
// spacing before each element and a vertical padding around the text. Its class operations
// measure the height a row needs for given texts without making one. Subclasses change the
// class values (estimated height, attributes) and the instance defaults set at setUp.
class VQUImageTitleSubtitleAccessoryViewCardRow : public VQUCardRow {
public:
    using AttributesPtr = VQUSegmentedLabelAttributesPtr;
    using Spacing = std::vector<unsigned long>;
    using Order = std::vector<unsigned long>;
    using TextValue = VQUSegmentedLabel::TextValue;
    enum ElementCode : unsigned long { ElementImage = 0, ElementLabels = 1, ElementAccessory = 2 };

    static constexpr const char* kClassName = "VQUImageTitleSubtitleAccessoryViewCardRow";
    static double estimatedHeight() { return 44.0; }
    static bool rowHeightNeedsToBeDeterminedInDisplayTime() { return true; }
    // HelveticaNeue-Bold 16, one line; HelveticaNeue 12, one line. Made once.
    static AttributesPtr classTitleAttributes();
    static AttributesPtr classSubtitleAttributes();
    // The entry at the index, 0 past the end.
    static unsigned long horizontalSpacingFromArray(const Spacing& spacing, std::size_t index);

    // Height family: each form fills in what it lacks and calls the next; Row's class
    // attributes take part in the third.
    template <typename Row = VQUImageTitleSubtitleAccessoryViewCardRow>
    static double rowHeightWithTitleText(const std::optional<std::string>& title, const std::optional<std::string>& subtitle,
                                         double rowWidth) {
        return rowHeightWithTitleText<Row>(title, subtitle, rowWidth, {44, 44}, nullptr, {ElementLabels, ElementImage});
    }
    template <typename Row = VQUImageTitleSubtitleAccessoryViewCardRow>
    static double rowHeightWithTitleText(const std::optional<std::string>& title, const std::optional<std::string>& subtitle,
                                         double rowWidth, platform::Size imageSize, const platform::View* accessoryView,
                                         const Order& order) {
        return rowHeightWithTitleText<Row>(title, subtitle, rowWidth, imageSize, {12, 9, 5, 5, 12}, {9, 9}, accessoryView, order);
    }
    template <typename Row = VQUImageTitleSubtitleAccessoryViewCardRow>
    static double rowHeightWithTitleText(const std::optional<std::string>& title, const std::optional<std::string>& subtitle,
                                         double rowWidth, platform::Size imageSize, const Spacing& spacing,
                                         VQUTextElementVerticalPadding padding, const platform::View* accessoryView,
                                         const Order& order) {
        return rowHeightWithTitleText(title, subtitle, Row::classTitleAttributes(), Row::classSubtitleAttributes(), rowWidth,
                                      imageSize, spacing, padding, accessoryView, order);
    }
    template <typename Row = VQUImageTitleSubtitleAccessoryViewCardRow>
    static double rowHeightWithAttributedTitleText(const std::optional<platform::AttributedString>& title,
                                                   const std::optional<platform::AttributedString>& subtitle, double rowWidth,
                                                   platform::Size imageSize, const Spacing& spacing,
                                                   VQUTextElementVerticalPadding padding, const platform::View* accessoryView,
                                                   const Order& order) {
        return rowHeightWithAttributedTitleText(title, subtitle, Row::classTitleAttributes(), Row::classSubtitleAttributes(),
                                                rowWidth, imageSize, spacing, padding, accessoryView, order);
    }
    // No text is measured as the empty text.
    static double rowHeightWithTitleText(const std::optional<std::string>& title, const std::optional<std::string>& subtitle,
                                         const AttributesPtr& titleAttributes, const AttributesPtr& subtitleAttributes,
                                         double rowWidth, platform::Size imageSize, const Spacing& spacing,
                                         VQUTextElementVerticalPadding padding, const platform::View* accessoryView,
                                         const Order& order);
    static double rowHeightWithAttributedTitleText(const std::optional<platform::AttributedString>& title,
                                                   const std::optional<platform::AttributedString>& subtitle,
                                                   const AttributesPtr& titleAttributes, const AttributesPtr& subtitleAttributes,
                                                   double rowWidth, platform::Size imageSize, const Spacing& spacing,
                                                   VQUTextElementVerticalPadding padding, const platform::View* accessoryView,
                                                   const Order& order);
    // The padded label height at the width the other elements leave, never below the image's.
    static double rowHeightWithTitleSubtitleText(const std::vector<TextValue>& texts,
                                                 const std::vector<AttributesPtr>& attributes, double rowWidth,
                                                 platform::Size imageSize, const Spacing& spacing,
                                                 VQUTextElementVerticalPadding padding, const platform::View* accessoryView,
                                                 const Order& order);

    explicit VQUImageTitleSubtitleAccessoryViewCardRow(std::string reuseIdentifier);
    // A row with its own title and subtitle attributes (none: the class's).
    template <typename Row>
    static std::shared_ptr<Row> createWithAttributes(const std::string& reuseIdentifier, AttributesPtr titleAttributes,
                                                     AttributesPtr subtitleAttributes) {
        auto row = std::make_shared<Row>(reuseIdentifier);
        row->titleAttributes_ = std::move(titleAttributes);
        row->subtitleAttributes_ = std::move(subtitleAttributes);
        // Through this class: protected access is not granted through a base reference.
        static_cast<VQUImageTitleSubtitleAccessoryViewCardRow&>(*row).setUp();
        return row;
    }
    std::string className() const override { return kClassName; }

    // The row's own attributes, else the class's.
    AttributesPtr titleAttributes() const { return titleAttributes_ ? titleAttributes_ : defaultTitleAttributes(); }
    AttributesPtr subtitleAttributes() const { return subtitleAttributes_ ? subtitleAttributes_ : defaultSubtitleAttributes(); }
    void setTitleAttributes(AttributesPtr attributes);
    void setSubtitleAttributes(AttributesPtr attributes);
    const std::vector<AttributesPtr>& otherLabelAttributes() const { return otherLabelAttributes_; }
    void setOtherLabelAttributes(std::vector<AttributesPtr> attributes);
    // The label stack takes [title, subtitle] followed by the other attributes.
    void updateLabelAttributes();

    std::shared_ptr<platform::Label> titleLabel() const { return labels_->labelAtIndex(0); }
    std::shared_ptr<platform::Label> subtitleLabel() const { return labels_->labelAtIndex(1); }
    // Label index + 2 when index is within the other attributes, else none.
    std::shared_ptr<platform::Label> otherLabelAtIndex(std::size_t index) const;

    const std::shared_ptr<VQUTransitionImageView>& imageView() const { return imageView_; }
    const platform::ViewPtr& accessoryView() const { return accessoryView_; }
    void setAccessoryView(platform::ViewPtr view);
    const std::shared_ptr<VQUSegmentedLabel>& labels() const { return labels_; }
    void setLabels(std::shared_ptr<VQUSegmentedLabel> labels) { labels_ = std::move(labels); }

    platform::Size imageViewSize() const { return imageViewSize_; }
    virtual void setImageViewSize(platform::Size size);
    virtual const Order& cardRowElementsOrder() const { return cardRowElementsOrder_; }
    // Lays out again only when the codes differ.
    virtual void setCardRowElementsOrder(Order order);
    // Spacing and padding take effect at the next layout; setting them asks for none.
    const Spacing& horizontalSpacing() const { return horizontalSpacing_; }
    virtual void setHorizontalSpacing(Spacing spacing) { horizontalSpacing_ = std::move(spacing); }
    unsigned long horizontalSpacingAtIndex(std::size_t index) const {
        return horizontalSpacingFromArray(horizontalSpacing_, index);
    }
    VQUTextElementVerticalPadding textElementVerticalPadding() const { return textElementVerticalPadding_; }
    void setTextElementVerticalPadding(VQUTextElementVerticalPadding padding) { textElementVerticalPadding_ = padding; }

    void layoutSubviews() override;
    // The image dims to 0.4 while selected or highlighted.
    void setRowSelected(bool selected, bool animated) override;
    void setRowHighlighted(bool highlighted, bool animated) override;

protected:
    void setUp() override;
    virtual AttributesPtr defaultTitleAttributes() const { return classTitleAttributes(); }
    virtual AttributesPtr defaultSubtitleAttributes() const { return classSubtitleAttributes(); }
    void dimImage(bool dimmed, bool animated);

    platform::Size imageViewSize_{44, 44};
    Order cardRowElementsOrder_{ElementLabels, ElementImage};
    Spacing horizontalSpacing_{12, 9, 5, 5, 12};
    VQUTextElementVerticalPadding textElementVerticalPadding_{9, 9};

private:
    AttributesPtr titleAttributes_;
    AttributesPtr subtitleAttributes_;
    std::vector<AttributesPtr> otherLabelAttributes_;
    std::shared_ptr<VQUTransitionImageView> imageView_;
    platform::ViewPtr accessoryView_;
    std::shared_ptr<VQUSegmentedLabel> labels_;
};
