/*
 * Adapts the general image, title, subtitle and accessory row to labels followed by an image, by
 * supplying its own element order and label attributes.
 */
#pragma once

#include "Classes/cards/VQUImageTitleSubtitleAccessoryViewCardRow.h"

// A one-line title and subtitle, then the image on the right.
class VQUTitleSubtitleRightImageCardRow : public VQUImageTitleSubtitleAccessoryViewCardRow {
public:
    static constexpr const char* kClassName = "VQUTitleSubtitleRightImageCardRow";
    static const Order& classCardRowElementsOrder();
    static AttributesPtr classTitleAttributes();
    static AttributesPtr classSubtitleAttributes();

    using VQUImageTitleSubtitleAccessoryViewCardRow::VQUImageTitleSubtitleAccessoryViewCardRow;
    std::string className() const override { return kClassName; }

protected:
    // A static function cannot be overridden, so this virtual is what lets base code reach the
    // attributes of this class.
    AttributesPtr defaultTitleAttributes() const override { return classTitleAttributes(); }
    AttributesPtr defaultSubtitleAttributes() const override { return classSubtitleAttributes(); }
};
