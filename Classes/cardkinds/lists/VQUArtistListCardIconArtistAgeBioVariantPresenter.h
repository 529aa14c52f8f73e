#pragma once

#include "Classes/cardkinds/lists/VQUArtistListCardIconArtistAgeVariantPresenter.h"

// The artist age rows, with the artist's mini biography in italics as the third line when it
// has one (in place of the tag line).
class VQUArtistListCardIconArtistAgeBioVariantPresenter : public VQUArtistListCardIconArtistAgeVariantPresenter {
public:
    static constexpr const char* kClassName = "VQUArtistListCardIconArtistAgeBioVariantPresenter";

    using VQUArtistListCardIconArtistAgeVariantPresenter::VQUArtistListCardIconArtistAgeVariantPresenter;
    std::string className() const override { return kClassName; }

    void prepareRowWithItem(const std::shared_ptr<PeravoItem>& item, VQUCardRow& row, long section, long rowIndex) override;
};
