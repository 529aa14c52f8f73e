#pragma once

#include "Classes/cardkinds/lists/VQUTableListCardController.h"

class VQFSingleArtistCardContentDataSource;

// The single artist card: one row with the content's artist, its picture, name and biography; a
// title tap opens the artist's page. Main thread only.
class VQUSingleArtistCardController : public VQUTableListCardController {
public:
    static constexpr const char* kClassName = "VQUSingleArtistCardController";
    static constexpr const char* kNoArtistImageName = "ios7_no-artist-image-big-cardartist-big";

    explicit VQUSingleArtistCardController(std::shared_ptr<VQFCardContentDataSource> content);
    std::string className() const override { return kClassName; }
    std::shared_ptr<VQFSingleArtistCardContentDataSource> singleArtistContent() const;

protected:
    void configureListCardController(VQFTableListCardControllerConfiguration& configuration) override;
    void prepareCardRow(VQUCardRow& row, long index, const std::shared_ptr<platform::Archivable>& item) override;
};
