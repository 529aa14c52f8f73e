#pragma once

#include "Classes/Model/MediaRepresentativeDelegate.h"
#include "Classes/cardkinds/lists/VQUTableListCardController.h"

class AlbumMediaRepresentative;
class PeravoAlbum;
class VQFAlbumCardContentDataSource;

// Every track of the album page's album in track rows: with a preview button once a track has a
// preview or the device library holds the album's songs (then the card reloads), else numbered
// text rows. Main thread only.
class VQUAlbumTracksCardController : public VQUTableListCardController, public MediaRepresentativeDelegate {
public:
    static constexpr const char* kClassName = "VQUAlbumTracksCardController";

    explicit VQUAlbumTracksCardController(std::shared_ptr<VQFCardContentDataSource> content);
    ~VQUAlbumTracksCardController() override;
    std::string className() const override { return kClassName; }

    bool previewsExist() const { return previewsExist_; }
    const std::shared_ptr<AlbumMediaRepresentative>& mediaRepresentative() const { return mediaRepresentative_; }

    void startCard() override;
    std::vector<std::shared_ptr<VQDPlaylistItem>> playlistItems() override;
    void mediaRepresentativeStateDidChangeTo(MediaRepresentative& representative, std::uint64_t state) override;

protected:
    void configureListCardController(VQFTableListCardControllerConfiguration& configuration) override;
    void prepareCardRow(VQUCardRow& row, long index, const std::shared_ptr<platform::Archivable>& item) override;
    void willDisplayRowAtIndex(long index, const std::shared_ptr<platform::Archivable>& item) override;

private:
    std::shared_ptr<PeravoAlbum> album() const;
    std::vector<std::shared_ptr<PeravoItem>> tracks() const;

    bool previewsExist_ = false;
    std::shared_ptr<AlbumMediaRepresentative> mediaRepresentative_;
};
