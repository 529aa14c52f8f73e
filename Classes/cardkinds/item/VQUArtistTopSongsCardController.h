#pragma once

#include "Classes/Model/MediaRepresentativeDelegate.h"
#include "Classes/cardkinds/lists/VQUTableListCardController.h"

#include <cstdint>

class ArtistMediaRepresentative;
class VQFArtistTopSongsCardContentDataSource;

// The artist's top songs as track rows: with a preview button once a track has a preview or the
// device library holds songs by the artist (then the card reloads), else text only. At most
// "num_items_to_display" rows (3 without it, every track with 0). Main thread only.
class VQUArtistTopSongsCardController : public VQUTableListCardController, public MediaRepresentativeDelegate {
public:
    static constexpr const char* kClassName = "VQUArtistTopSongsCardController";
    static constexpr const char* kSharedTopSongsKey = "top_songs";

    explicit VQUArtistTopSongsCardController(std::shared_ptr<VQFCardContentDataSource> content);
    std::string className() const override { return kClassName; }
    std::shared_ptr<VQFArtistTopSongsCardContentDataSource> topSongsContent() const;

    bool previewsExist() const { return previewsExist_; }
    std::uint32_t itemToDisplay() const;
    const std::shared_ptr<ArtistMediaRepresentative>& mediaRepresentative() const { return mediaRepresentative_; }

    void startCard() override;
    std::vector<std::shared_ptr<VQDPlaylistItem>> playlistItems() override;
    void mediaRepresentativeStateDidChangeTo(MediaRepresentative& representative, std::uint64_t state) override;

protected:
    void configureListCardController(VQFTableListCardControllerConfiguration& configuration) override;
    void prepareCardRow(VQUCardRow& row, long index, const std::shared_ptr<platform::Archivable>& item) override;
    void willDisplayRowAtIndex(long index, const std::shared_ptr<platform::Archivable>& item) override;

private:
    std::shared_ptr<ArtistMediaRepresentative> mediaRepresentative_;
    bool previewsExist_ = false;
};
