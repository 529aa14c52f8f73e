#pragma once

#include "Classes/cards/VQFCardContentDataSource.h"

// The content of the album cards (track list and review): the base's content, and the album
// the card is about.
class VQFAlbumCardContentDataSource : public VQFCardContentDataSource {
public:
    static constexpr const char* kClassName = "VQFAlbumCardContentDataSource";
    std::string className() const override;

    // The card's own album, else the page's.
    std::shared_ptr<PeravoItem> album() const { return albumInContext(nullptr); }
};
