#pragma once

#include "Classes/cardkinds/lists/VQUListCardPresenter.h"

class PeravoArtist;

// Artist rows whose second line tells the artist's age: "<age text> 40", or for an artist no
// longer alive "(1940-1980) <age text> 40"; the name may take two lines.
class VQUArtistListCardIconArtistAgeVariantPresenter : public VQUListCardPresenter {
public:
    static constexpr const char* kClassName = "VQUArtistListCardIconArtistAgeVariantPresenter";
    static constexpr const char* kArtistRowClassName = "VQUDefaultDetailArtistCardRow";

    using VQUListCardPresenter::VQUListCardPresenter;
    std::string className() const override { return kClassName; }
    static std::string ageTextForArtist(const PeravoArtist& artist);

    void prepareRowWithItem(const std::shared_ptr<PeravoItem>& item, VQUCardRow& row, long section, long rowIndex) override;

protected:
    // The artist of an artist row the base filled, else none.
    static std::shared_ptr<PeravoArtist> preparedArtist(const std::shared_ptr<PeravoItem>& item, const VQUCardRow& row);
};
