#pragma once

#include "Classes/cardkinds/item/VQUItemHeaderCardController.h"

class PeravoTrack;
class VQFTrackHeaderCardContentDataSource;

// The header of the track page: title, artist, album and release date over the action toolbar,
// a ribbon for the header tag, and the page's automatic audio preview, armed at most once per
// controller and only once the page has its full data. Main thread only.
class VQUTrackHeaderCardController : public VQUItemHeaderCardController {
public:
    static constexpr const char* kClassName = "VQUTrackHeaderCardController";
    static constexpr const char* kReuseIdentifier = "TrackHeaderInfo";

    using VQUItemHeaderCardController::VQUItemHeaderCardController;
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

    std::vector<std::shared_ptr<VQDPlaylistItem>> playlistItems() override;
    void cardWillAppear() override;
    std::shared_ptr<PeravoItem> logGAEventItemForRow(long row) const override;

    std::optional<std::string> cardTableViewCardSpecificRowReuseIdentifierInSection(VQUCardTableView&, long, long,
                                                                                    const VQFCardRowIdentifierPtr&,
                                                                                    const VQFCardIdentifierPtr&) override;
    std::optional<double> cardTableViewHeightForRowInSection(VQUCardTableView&, long, long, Row, double, Card) override;
    bool cardTableViewWillDisplayCardRowInSection(VQUCardTableView&, long, long, Row, Card) override;

    void prepareHeaderRow(VQUCardRow& row, VQUItemHeaderInfoCardRowInterface& header) override;
    void itemHeaderInfoCardRowDidSelectItem(VQUItemHeaderInfoCardRowInterface& row, long item) override;

private:
    void autoPlayAudioPreviewIfNeeded(const std::shared_ptr<VQUItemHeaderInfoCardRowInterface>& header);

    bool hasAlreadyAutoPlayedAudioPreview_ = false;
};
