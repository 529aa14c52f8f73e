#pragma once

#include "Classes/cardkinds/feed/VQUFeedCardController.h"
#include "Classes/cardkinds/feed/VQUFeedTrackCardRowDelegate.h"

#include <memory>
#include <optional>
#include <string>

class PeravoTrack;
class VQFFeedTrackCardContentDataSource;

// The feed track card (plain song and free download): the song's picture with its preview button,
// then a footer with its title and artist and, for a free download, a store button. A tap opens
// the song's page (playing its preview at once when the card asks and nothing plays here), or
// the card's link when there is no song. Main thread only.
class VQUFeedTrackCardController : public VQUFeedCardController, public VQUFeedTrackCardRowDelegate {
public:
    static constexpr const char* kClassName = "VQUFeedTrackCardController";
    static constexpr const char* kFallbackImageName = "ios7_no-album-art-cardalbum";
    static constexpr long kFreeTrackCardType = 39;

    explicit VQUFeedTrackCardController(std::shared_ptr<VQFCardContentDataSource> content);
    std::string className() const override { return kClassName; }
    static void install();

    std::shared_ptr<VQFFeedTrackCardContentDataSource> trackContent() const;
    bool isPlaying() const { return isPlaying_; }
    const std::optional<std::string>& titleRowName() const { return titleRowName_; }
    const std::optional<std::string>& bodyRowName() const { return bodyRowName_; }
    const std::optional<std::string>& footerRowName() const { return footerRowName_; }

    std::shared_ptr<PeravoItem> logGAEventItem() const override;
    void cardWillAppear() override;
    void cardTitleWillAppear() override;
    // The store button's tap: logging only, the button opens the store.
    void buy();
    // Opens the song's page, or the card's link (the tap logged as uiElement).
    void showTrack(const std::string& uiElement);

    std::shared_ptr<VQUCardDataSource> cardDataSource() override { return shared_from_this(); }
    VQUCardDelegate* cardDelegate() override { return this; }
    std::optional<long> cardTableViewNumberOfSectionsInCardWithIdentifier(VQUCardTableView&,
                                                                          const VQFCardIdentifierPtr&) override {
        return 1;
    }
    long cardTableViewNumberOfRowsInSection(VQUCardTableView&, long, std::optional<long>, const VQFCardIdentifierPtr&) override {
        return 2;
    }
    const VQUCardRowClass* cardTableViewCardRowClassInSection(VQUCardTableView&, long, long, const VQFCardRowIdentifierPtr&,
                                                              const VQFCardIdentifierPtr&) override;
    bool cardTableViewShouldShowCardTitleSectionForCardWithIdentiifer(VQUCardTableView&, const VQFCardIdentifierPtr&) override {
        return true;
    }
    std::optional<double> cardTableViewHeightForRowInSection(VQUCardTableView&, long, long, Row, double, Card) override;
    bool cardTableViewConfigureCardTitle(VQUCardTableView&, VQUCardTitleConfiguration&, Card) override;
    std::optional<bool> cardTableViewShouldHighlightCardTitle(VQUCardTableView&, Card) override { return true; }
    std::optional<bool> cardTableViewShouldHighlightCardRowInSection(VQUCardTableView&, long, long, Row, Card) override {
        return true;
    }
    bool cardTableViewPrepareCardRow(VQUCardTableView&, VQUCardRow&, long, long, Row, Card) override;
    bool cardTableViewWillDisplayCardRowInSection(VQUCardTableView&, long, long, Row, Card) override;
    bool cardTableViewDidSelectCardTitle(VQUCardTableView&, Card) override;
    bool cardTableViewDidSelectCardRowInSection(VQUCardTableView&, long, long, Row, Card) override;

    void feedTrackRowDidShowActionPane(VQUFeedTrackCardRow&) override {}
    void feedTrackRowDidSelectPreview(VQUFeedTrackCardRow&) override { logSponsorshipTap(); }
    void feedTrackRowDidSelectBookmark(VQUFeedTrackCardRow&) override { logSponsorshipTap(); }
    void feedTrackRowIsPlaying(VQUFeedTrackCardRow&, bool isPlaying) override { isPlaying_ = isPlaying; }

protected:
    double contentImageWidth() const override;
    double contentImageHeight() const override;

private:
    std::shared_ptr<PeravoTrack> track() const;
    std::shared_ptr<PeravoExternalLink> tapDestination() const;
    bool isFreeTrackCard() const;

    bool isPlaying_ = false;
    std::optional<std::string> titleRowName_;
    std::optional<std::string> bodyRowName_;
    std::optional<std::string> footerRowName_;
};
