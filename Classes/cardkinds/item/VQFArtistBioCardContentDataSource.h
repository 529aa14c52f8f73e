#pragma once

#include "Classes/cards/VQFCardContentDataSource.h"

// The content of the artist biography card: the base's content; the artist is the card's own,
// else the page's.
class VQFArtistBioCardContentDataSource : public VQFCardContentDataSource {
public:
    static constexpr const char* kClassName = "VQFArtistBioCardContentDataSource";
    std::string className() const override { return kClassName; }

    std::shared_ptr<PeravoItem> artist() const { return artistInContext(nullptr); }
};
