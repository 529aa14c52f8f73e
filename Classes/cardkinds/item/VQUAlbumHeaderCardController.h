#pragma once

#include "Classes/cardkinds/item/VQUItemHeaderCardController.h"

class PeravoAlbum;
class VQFAlbumHeaderCardContentDataSource;

// The header of the album page: the album's name, its artist (tappable when the album names the
// artist's page) and its release date and track count, which open the review. Main thread only.
class VQUAlbumHeaderCardController : public VQUItemHeaderCardController {
public:
    static constexpr const char* kClassName = "VQUAlbumHeaderCardController";

    using VQUItemHeaderCardController::VQUItemHeaderCardController;
    std::string className() const override { return kClassName; }

    std::shared_ptr<VQFAlbumHeaderCardContentDataSource> headerContent() const;
    std::shared_ptr<PeravoAlbum> album() const;
    // The second line: the release date and the number of tracks, either alone; none without both.
    static std::optional<std::string> releaseText(const PeravoAlbum& album);

    std::vector<std::shared_ptr<VQDPlaylistItem>> playlistItems() override;
    void cardWillAppear() override;
    std::optional<double> cardTableViewHeightForRowInSection(VQUCardTableView&, long, long, Row, double, Card) override;

    void prepareHeaderRow(VQUCardRow& row, VQUItemHeaderInfoCardRowInterface& header) override;
    void itemHeaderInfoCardRowDidSelectItem(VQUItemHeaderInfoCardRowInterface& row, long item) override;
    void showAlbumReview();

private:
    void openArtist();
};
