#pragma once

#include "Classes/cards/VQUCardController.h"

class VQDMediaContainer;
class VQFLyricsCardContentDataSource;
class VQUVersefallCardRowInterface;

// The lyrics card of the track page: the track's lyrics, copied once into the page's media
// container, or a link to a lyrics search page. A tap opens the lyrics page, or the in-app
// browser on the link. Main thread only.
class VQULyricsCardController : public VQUCardController {
public:
    static constexpr const char* kClassName = "VQULyricsCardController";
    static constexpr const char* kReuseIdentifier = "LyricsRow";
    static constexpr double kLookupLinkRowHeight = 56;

    explicit VQULyricsCardController(std::shared_ptr<VQFCardContentDataSource> content);
    std::string className() const override { return kClassName; }

    std::shared_ptr<VQFLyricsCardContentDataSource> lyricsContent() const;
    bool hasUpdatedTrackLyrics() const { return hasUpdatedTrackLyrics_; }
    // The visible row's; 0 and false without one.
    long lyricsType() const;
    bool isShowingOMRVersefall() const;

    bool canBePresented() override;
    void customizeAppearanceDescriptor(VQUCardAppearanceDescriptor& descriptor) override;
    std::shared_ptr<VQUCardDataSource> cardDataSource() override { return shared_from_this(); }
    VQUCardDelegate* cardDelegate() override { return this; }

    long cardTableViewNumberOfRowsInSection(VQUCardTableView&, long, std::optional<long>, const VQFCardIdentifierPtr&) override;
    const VQUCardRowClass* cardTableViewCardRowClassInSection(VQUCardTableView&, long, long, const VQFCardRowIdentifierPtr&,
                                                              const VQFCardIdentifierPtr&) override;
    std::optional<std::string> cardTableViewCardSpecificRowReuseIdentifierInSection(VQUCardTableView&, long, long,
                                                                                    const VQFCardRowIdentifierPtr&,
                                                                                    const VQFCardIdentifierPtr&) override;
    std::optional<double> cardTableViewHeightForRowInSection(VQUCardTableView&, long, long, Row, double, Card) override;
    bool cardTableViewPrepareCardRow(VQUCardTableView&, VQUCardRow&, long, long, Row, Card) override;
    bool cardTableViewWillDisplayCardRowInSection(VQUCardTableView&, long, long, Row, Card) override;
    bool cardTableViewDidSelectCardRowInSection(VQUCardTableView&, long, long, Row, Card) override;

    // Fills the lyrics row; the table's preparation of row 0 calls it.
    void prepareLyricsRow(VQUVersefallCardRowInterface& row);
    // Logs the display or handles a tap for the row's lyrics type.
    void logLyricsDisplay(long type);
    void handleLyricsTap(long type);

private:
    std::shared_ptr<VQDMediaContainer> mediaContainer() const;
    std::shared_ptr<VQUVersefallCardRowInterface> visibleLyricsRow() const;
    void openLyricsPage();

    bool hasUpdatedTrackLyrics_ = false;
};
