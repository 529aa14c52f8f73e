#pragma once

#include "Classes/cards/VQUImageTitleSubtitleAccessoryViewCardRow.h"

// A one-line large title and subtitle after an icon: the single premium row with an icon.
class VQULargeTitleSubtitleLeftImageCardRow : public VQUImageTitleSubtitleAccessoryViewCardRow {
public:
    static constexpr const char* kClassName = "VQULargeTitleSubtitleLeftImageCardRow";
    static AttributesPtr classTitleAttributes();
    static AttributesPtr classSubtitleAttributes();
    static const Order& classCardRowElementsOrder();

    using VQUImageTitleSubtitleAccessoryViewCardRow::VQUImageTitleSubtitleAccessoryViewCardRow;
    std::string className() const override { return kClassName; }
    // Always the class's order.
    const Order& cardRowElementsOrder() const override { return classCardRowElementsOrder(); }

protected:
    void setUp() override;
    AttributesPtr defaultTitleAttributes() const override { return classTitleAttributes(); }
    AttributesPtr defaultSubtitleAttributes() const override { return classSubtitleAttributes(); }
};
