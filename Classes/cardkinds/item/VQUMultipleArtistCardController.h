#pragma once

#include "Classes/cardkinds/lists/VQUTableListCardController.h"

#include <cstdint>

class VQFMultipleArtistCardContentDataSource;

// A few artists, each with a round picture and their tag; "similar_artists" cards open the
// artist's similar artists, others the whole list under the artists title. Main thread only.
class VQUMultipleArtistCardController : public VQUTableListCardController {
public:
    static constexpr const char* kClassName = "VQUMultipleArtistCardController";

    explicit VQUMultipleArtistCardController(std::shared_ptr<VQFCardContentDataSource> content);
    std::string className() const override { return kClassName; }
    std::shared_ptr<VQFMultipleArtistCardContentDataSource> multipleArtistContent() const;
    // 1 for a "similar_artists" card, else 0.
    std::int32_t cardName() const;

protected:
    void configureListCardController(VQFTableListCardControllerConfiguration& configuration) override;
    void prepareCardRow(VQUCardRow& row, long index, const std::shared_ptr<platform::Archivable>& item) override;
};
