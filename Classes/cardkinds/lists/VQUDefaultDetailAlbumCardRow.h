#pragma once

#include "Classes/cards/VQUImageTitleSubtitleAccessoryViewCardRow.h"

class PeravoItem;

// The album row of list cards: cover, two-line title and subtitle, accessory; no padding.
class VQUDefaultDetailAlbumCardRow : public VQUImageTitleSubtitleAccessoryViewCardRow {
public:
    static constexpr const char* kClassName = "VQUDefaultDetailAlbumCardRow";
    static AttributesPtr classTitleAttributes();
    static AttributesPtr classSubtitleAttributes();
    // "2004 - 12 tracks": the release year and a dash when the album has one, then the track
    // count and the singular or plural word. Empty for no album or another kind of item.
    static std::string releaseYearAndTrackNumberStringWithAlbum(const std::shared_ptr<PeravoItem>& album);

    using VQUImageTitleSubtitleAccessoryViewCardRow::VQUImageTitleSubtitleAccessoryViewCardRow;
    std::string className() const override { return kClassName; }

protected:
    void setUp() override;
    AttributesPtr defaultTitleAttributes() const override { return classTitleAttributes(); }
    AttributesPtr defaultSubtitleAttributes() const override { return classSubtitleAttributes(); }
};
