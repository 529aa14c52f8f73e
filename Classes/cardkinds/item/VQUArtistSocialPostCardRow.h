#pragma once

#include "Classes/cardkinds/item/VQUTitleSubtitleLeftImageCardRow.h"

// One post of the artist social card: the network's dot, the post's text in up to two lines and
// its age under it.
class VQUArtistSocialPostCardRow : public VQUTitleSubtitleLeftImageCardRow {
public:
    static constexpr const char* kClassName = "VQUArtistSocialPostCardRow";
    // Made once.
    static AttributesPtr classTitleAttributes();
    static AttributesPtr classSubtitleAttributes();

    using VQUTitleSubtitleLeftImageCardRow::VQUTitleSubtitleLeftImageCardRow;
    std::string className() const override { return kClassName; }

protected:
    AttributesPtr defaultTitleAttributes() const override { return classTitleAttributes(); }
    AttributesPtr defaultSubtitleAttributes() const override { return classSubtitleAttributes(); }
};
