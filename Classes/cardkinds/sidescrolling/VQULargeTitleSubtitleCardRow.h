/*
 * Declares a row that differs from its base through class-level values and small overrides. The
 * static functions hold the values, and the virtual ones forward to them, so code with no row at
 * hand reads the same settings a live row uses.
 */
#pragma once

#include "Classes/cards/VQUImageTitleSubtitleAccessoryViewCardRow.h"

// A one-line large title and subtitle: the single premium row without an icon.
class VQULargeTitleSubtitleCardRow : public VQUImageTitleSubtitleAccessoryViewCardRow {
public:
    static constexpr const char* kClassName = "VQULargeTitleSubtitleCardRow";
    static AttributesPtr classTitleAttributes();
    static AttributesPtr classSubtitleAttributes();
    static const Order& classCardRowElementsOrder();

    using VQUImageTitleSubtitleAccessoryViewCardRow::VQUImageTitleSubtitleAccessoryViewCardRow;
    std::string className() const override { return kClassName; }
    // Always the class's order.
    const Order& cardRowElementsOrder() const override { return classCardRowElementsOrder(); }

protected:
    void setUp() override;
    // Replaces the base's title style; change classTitleAttributes rather than this forwarder, or
    // the two will disagree.
    AttributesPtr defaultTitleAttributes() const override { return classTitleAttributes(); }
    AttributesPtr defaultSubtitleAttributes() const override { return classSubtitleAttributes(); }
};
