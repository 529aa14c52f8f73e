#pragma once

#include "Classes/cards/VQUImageTitleSubtitleAccessoryViewCardRow.h"
#include "platform/ui/ImageView.h"

class VQUActivityIndicatorView;

// A title and a subtitle with an accessory of a fixed kind: the title row of every card.
class VQUTitleSubtitleCardRow : public VQUImageTitleSubtitleAccessoryViewCardRow {
public:
    static constexpr const char* kClassName = "VQUTitleSubtitleCardRow";
    static double estimatedHeight() { return 50.0; }
    static bool rowHeightNeedsToBeDeterminedInDisplayTime() { return true; }
    // Labels then accessory, spacing [12, 0, 12], padding (6, 6).
    static const Order& classCardRowElementsOrder();
    static const Spacing& classHorizontalSpacing();
    static VQUTextElementVerticalPadding classTextElementVerticalPadding() { return {6, 6}; }
    static AttributesPtr classTitleAttributes();
    static AttributesPtr classSubtitleAttributes();

    using VQUImageTitleSubtitleAccessoryViewCardRow::VQUImageTitleSubtitleAccessoryViewCardRow;
    std::string className() const override { return kClassName; }

    unsigned long accessoryType() const { return accessoryType_; }
    // 0 none, 1 chevron, 2 out arrow, 3 a running activity indicator (set again: restarted);
    // other values leave the accessory as it is.
    void setAccessoryType(unsigned long type);
    virtual std::string chevronImageFile() const { return "CardSystemButtonChevron"; }
    const std::shared_ptr<platform::ImageView>& chevronImageView() const { return chevronImageView_; }
    const std::shared_ptr<platform::ImageView>& outArrowImageView() const { return outArrowImageView_; }

protected:
    void setUp() override;
    AttributesPtr defaultTitleAttributes() const override { return classTitleAttributes(); }
    AttributesPtr defaultSubtitleAttributes() const override { return classSubtitleAttributes(); }

private:
    unsigned long accessoryType_ = 0;
    std::shared_ptr<platform::ImageView> chevronImageView_;
    std::shared_ptr<platform::ImageView> outArrowImageView_;
};
