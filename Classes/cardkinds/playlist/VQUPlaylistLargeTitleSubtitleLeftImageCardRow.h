#pragma once

#include "Classes/cards/VQUImageTitleSubtitleAccessoryViewCardRow.h"

// A playlist or playlist track: 70-point artwork, a one-line title and subtitle, then the
// accessory. Its layout is fixed: the setters of order, spacing and image size ignore values.
class VQUPlaylistLargeTitleSubtitleLeftImageCardRow : public VQUImageTitleSubtitleAccessoryViewCardRow {
public:
    static constexpr const char* kClassName = "VQUPlaylistLargeTitleSubtitleLeftImageCardRow";
    static constexpr double kRowHeight = 92;
    static constexpr double kImageSide = 70;
    static AttributesPtr classTitleAttributes();
    static AttributesPtr classSubtitleAttributes();
    static const Order& classCardRowElementsOrder();
    static const Spacing& classHorizontalSpacing();

    using VQUImageTitleSubtitleAccessoryViewCardRow::VQUImageTitleSubtitleAccessoryViewCardRow;
    std::string className() const override { return kClassName; }
    const Order& cardRowElementsOrder() const override { return classCardRowElementsOrder(); }

    void setImageViewSize(platform::Size) override {}
    void setCardRowElementsOrder(Order) override {}
    void setHorizontalSpacing(Spacing) override {}

protected:
    void setUp() override;
    AttributesPtr defaultTitleAttributes() const override { return classTitleAttributes(); }
    AttributesPtr defaultSubtitleAttributes() const override { return classSubtitleAttributes(); }
};
