#pragma once

#include "Classes/cards/VQUImageTitleSubtitleAccessoryViewCardRow.h"

// Image on the left, then a two-line title and a subtitle, then the accessory.
class VQUTitleSubtitleLeftImageCardRow : public VQUImageTitleSubtitleAccessoryViewCardRow {
public:
    static constexpr const char* kClassName = "VQUTitleSubtitleLeftImageCardRow";
    static const Order& classCardRowElementsOrder();
    static AttributesPtr classTitleAttributes();
    static AttributesPtr classSubtitleAttributes();

    using VQUImageTitleSubtitleAccessoryViewCardRow::VQUImageTitleSubtitleAccessoryViewCardRow;
    std::string className() const override { return kClassName; }
    // Always the class's order.
    const Order& cardRowElementsOrder() const override { return classCardRowElementsOrder(); }

protected:
    AttributesPtr defaultTitleAttributes() const override { return classTitleAttributes(); }
    AttributesPtr defaultSubtitleAttributes() const override { return classSubtitleAttributes(); }
};
