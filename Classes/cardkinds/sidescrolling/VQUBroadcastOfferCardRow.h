#pragma once

#include "Classes/cards/VQUImageTitleSubtitleAccessoryViewCardRow.h"

// The station row of the broadcast card: one-line title and subtitle, then the station's picture
// at the right edge with its right corners rounded; selecting the row dims the picture.
class VQUBroadcastOfferCardRow : public VQUImageTitleSubtitleAccessoryViewCardRow {
public:
    static constexpr const char* kClassName = "VQUBroadcastOfferCardRow";
    static double estimatedHeight() { return 60.0; }
    static const Order& classCardRowElementsOrder();
    static AttributesPtr classTitleAttributes();
    static AttributesPtr classSubtitleAttributes();

    using VQUImageTitleSubtitleAccessoryViewCardRow::VQUImageTitleSubtitleAccessoryViewCardRow;
    std::string className() const override { return kClassName; }
    const Order& cardRowElementsOrder() const override { return classCardRowElementsOrder(); }
    bool addMask() const { return addMask_; }
    void layoutSubviews() override;

protected:
    void setUp() override;
    AttributesPtr defaultTitleAttributes() const override { return classTitleAttributes(); }
    AttributesPtr defaultSubtitleAttributes() const override { return classSubtitleAttributes(); }

private:
    bool addMask_ = true;
};
