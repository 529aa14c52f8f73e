#pragma once

#include "Classes/Model/MediaRepresentativeDelegate.h"
#include "Classes/cardkinds/item/VQUItemHeaderCardController.h"

class ArtistMediaRepresentative;
class PeravoArtist;
class VQFArtistHeaderCardContentDataSource;

// The header of the artist page: the artist's name, birthplace and dates over the action
// toolbar, which offers the page's top songs. The birthplace line opens the biography. Main
// thread only.
class VQUArtistHeaderCardController : public VQUItemHeaderCardController, public MediaRepresentativeDelegate {
public:
    static constexpr const char* kClassName = "VQUArtistHeaderCardController";

    explicit VQUArtistHeaderCardController(std::shared_ptr<VQFCardContentDataSource> content);
    std::string className() const override { return kClassName; }

    std::shared_ptr<VQFArtistHeaderCardContentDataSource> headerContent() const;
    std::shared_ptr<PeravoArtist> artist() const;
    // Which of the artist's songs the device can play; made once when the card has an artist.
    const std::shared_ptr<ArtistMediaRepresentative>& mediaRepresentative() const { return mediaRepresentative_; }
    void setMediaRepresentative(std::shared_ptr<ArtistMediaRepresentative> representative) {
        mediaRepresentative_ = std::move(representative);
    }
    // The birthplace line: the preposition and the place; none without a place.
    static std::optional<std::string> birthPlaceText(const PeravoArtist& artist);
    // The dates line: a band's year of forming, a living artist's start date, else both years,
    // each followed by the age when it is above 0; none without a start date.
    static std::optional<std::string> datesText(const PeravoArtist& artist);

    std::vector<std::shared_ptr<VQDPlaylistItem>> playlistItems() override;
    void cardWillAppear() override;
    std::optional<double> cardTableViewHeightForRowInSection(VQUCardTableView&, long, long, Row, double, Card) override;

    void prepareHeaderRow(VQUCardRow& row, VQUItemHeaderInfoCardRowInterface& header) override;
    void itemHeaderInfoCardRowDidSelectItem(VQUItemHeaderInfoCardRowInterface& row, long item) override;
    void showArtistBiography();
    // The representative's progress changes nothing here.
    void mediaRepresentativeStateDidChangeTo(MediaRepresentative&, std::uint64_t) override {}

private:
    std::shared_ptr<ArtistMediaRepresentative> mediaRepresentative_;
};
