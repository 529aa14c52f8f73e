/*
 * Sets up a title and subtitle row and swaps its accessory view by a numeric type. setUp puts this
 * class's order, spacing and padding into the row once the base has run. setAccessoryType
 * remembers the last type, keeps the two image views for reuse, and asks for an activity indicator
 * at each change to type 3.
 */
#include "Classes/cards/VQUTitleSubtitleCardRow.h"

#include "Classes/ui/VQUActivityIndicatorView.h"
#include "Classes/ui/VQUIAppearanceFontColorClass.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"

const VQUTitleSubtitleCardRow::Order& VQUTitleSubtitleCardRow::classCardRowElementsOrder() {
    static const Order order{ElementLabels, ElementAccessory};
    return order;
}

const VQUTitleSubtitleCardRow::Spacing& VQUTitleSubtitleCardRow::classHorizontalSpacing() {
    static const Spacing spacing{12, 0, 12};
    return spacing;
}

VQUTitleSubtitleCardRow::AttributesPtr VQUTitleSubtitleCardRow::classTitleAttributes() {
    static const auto attributes =
        std::make_shared<VQUSegmentedLabelAttributes>(VQUIAppearanceFontColorClass::font(8, 6), 1, true, 0);
    return attributes;
}

VQUTitleSubtitleCardRow::AttributesPtr VQUTitleSubtitleCardRow::classSubtitleAttributes() {
    static const auto attributes =
        std::make_shared<VQUSegmentedLabelAttributes>(VQUIAppearanceFontColorClass::font(0, 7), 1, true, -1.0);
    return attributes;
}

void VQUTitleSubtitleCardRow::setUp() {
    VQUImageTitleSubtitleAccessoryViewCardRow::setUp();
    // This class's values, whatever the subclass.
    cardRowElementsOrder_ = classCardRowElementsOrder();
    // A subclass that wants other spacing sets it after calling this setUp, as VQUTextCardRow
    // does.
    horizontalSpacing_ = classHorizontalSpacing();
    textElementVerticalPadding_ = classTextElementVerticalPadding();
}

void VQUTitleSubtitleCardRow::setAccessoryType(unsigned long type) {
    // Repeating a type changes nothing, except that 3 shows and restarts the present indicator,
    // which may have been hidden or stopped meanwhile.
    if (type == accessoryType_) {
        if (type == 3)
            if (auto indicator = std::dynamic_pointer_cast<VQUActivityIndicatorView>(accessoryView())) {
                indicator->setHidden(false);
                indicator->startAnimating();
            }
        return;
    }
    // Stored before the switch, so an unknown value is remembered too: after 1 and then 7,
    // accessoryType() answers 7 while the chevron stays.
    accessoryType_ = type;
    switch (type) {
    case 0: setAccessoryView(nullptr); break;
    case 1:
        // chevronImageFile is asked once per row, when the chevron is first needed; a different
        // answer later does not change the view.
        if (!chevronImageView_)
            chevronImageView_ = std::make_shared<platform::ImageView>(platform::Image::imageNamed(chevronImageFile()));
        setAccessoryView(chevronImageView_);
        break;
    case 2:
        if (!outArrowImageView_)
            outArrowImageView_ = std::make_shared<platform::ImageView>(platform::Image::imageNamed("button-link-arrow"));
        setAccessoryView(outArrowImageView_);
        break;
    case 3: {
        auto indicator = VQUActivityIndicatorView::activityIndicatorWithStyle(1, nullptr);
        if (indicator) indicator->startAnimating();
        setAccessoryView(indicator);
        break;
    }
    default: break;
    }
}
