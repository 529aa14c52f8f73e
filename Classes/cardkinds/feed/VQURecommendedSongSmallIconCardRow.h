#pragma once

#include "Classes/cardkinds/item/VQUTitleSubtitleLeftImageCardRow.h"

#include <memory>
#include <optional>
#include <string>

class PeravoTrack;

// A recommended song: its 48-point album picture (the artist's without one), title and artist,
// and a third line with the track's tag when it has one. Main thread only.
class VQURecommendedSongSmallIconCardRow : public VQUTitleSubtitleLeftImageCardRow {
public:
    static constexpr const char* kClassName = "VQURecommendedSongSmallIconCardRow";
    static constexpr double kImageSide = 48;
    static constexpr const char* kPlaceholderImageName = "ios7_no-album-art-cardalbum";
    static AttributesPtr classSubtitleAttributes();

    using VQUTitleSubtitleLeftImageCardRow::VQUTitleSubtitleLeftImageCardRow;
    std::string className() const override { return kClassName; }

    void setTrack(const std::shared_ptr<PeravoTrack>& track, const std::optional<std::string>& cardName);

protected:
    void setUp() override;
    AttributesPtr defaultSubtitleAttributes() const override { return classSubtitleAttributes(); }
};
