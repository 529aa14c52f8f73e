#pragma once

#include "Classes/cards/VQUCardController.h"
#include "Classes/cards/VQUItemHeaderInfoCardRowInterface.h"

class PeravoTrack;
class VQFTrackHeaderCardContentDataSource;

// The header of the track page: title, artist, album and release date over the action toolbar,
// a ribbon for the header tag, and the page's automatic audio preview, armed at most once per
// controller and only once the page has its full data. Main thread only.
class VQUTrackHeaderCardController : public VQUCardController {
public:
    static constexpr const char* kClassName = "VQUTrackHeaderCardController";
    static constexpr const char* kReuseIdentifier = "TrackHeaderInfo";

    explicit VQUTrackHeaderCardController(std::shared_ptr<VQFCardContentDataSource> content);
    std::string className() const override { return kClassName; }

    std::shared_ptr<VQFTrackHeaderCardContentDataSource> headerContent() const;
    // The card's track, else the page's.
    std::shared_ptr<PeravoTrack> track() const;
    bool hasAlreadyAutoPlayedAudioPreview() const { return hasAlreadyAutoPlayedAudioPreview_; }
    // The release date as shown: long dates in medium style, month-and-year ones short, others
    // as stored.
    static std::string releaseDateText(const std::string& stored);
    // The artist line: the display name, else the artist name.
    static std::string artistText(const PeravoTrack& track);

    bool canBePresented() override;
    std::vector<std::shared_ptr<VQDPlaylistItem>> playlistItems() override;
    void cardWillAppear() override;
    void customizeAppearanceDescriptor(VQUCardAppearanceDescriptor& descriptor) override;
    std::shared_ptr<PeravoItem> logGAEventItemForRow(long row) const override;
    std::shared_ptr<VQUCardDataSource> cardDataSource() override { return shared_from_this(); }
    VQUCardDelegate* cardDelegate() override { return this; }

    long cardTableViewNumberOfRowsInSection(VQUCardTableView&, long, std::optional<long>, const VQFCardIdentifierPtr&) override;
    const VQUCardRowClass* cardTableViewCardRowClassInSection(VQUCardTableView&, long, long, const VQFCardRowIdentifierPtr&,
                                                              const VQFCardIdentifierPtr&) override;
    std::optional<std::string> cardTableViewCardSpecificRowReuseIdentifierInSection(VQUCardTableView&, long, long,
                                                                                    const VQFCardRowIdentifierPtr&,
                                                                                    const VQFCardIdentifierPtr&) override;
    std::optional<double> cardTableViewHeightForRowInSection(VQUCardTableView&, long, long, Row, double, Card) override;
    std::optional<bool> cardTableViewShouldHighlightCardRowInSection(VQUCardTableView&, long, long, Row, Card) override;
    bool cardTableViewPrepareCardRow(VQUCardTableView&, VQUCardRow&, long, long, Row, Card) override;
    bool cardTableViewWillDisplayCardRowInSection(VQUCardTableView&, long, long, Row, Card) override;

    // Fills a header row for the track; the table's preparation of row 0 calls it.
    void prepareHeaderRow(VQUCardRow& row, VQUItemHeaderInfoCardRowInterface& header);
    void itemHeaderInfoCardRowDidSelectItem(VQUItemHeaderInfoCardRowInterface& row, long item);
    void handleBookmarksButton(VQUItemHeaderInfoCardRowInterface& row);

private:
    void autoPlayAudioPreviewIfNeeded(const std::shared_ptr<VQUItemHeaderInfoCardRowInterface>& header);
    void share();
    void openArtistListPage();

    bool hasAlreadyAutoPlayedAudioPreview_ = false;
};
