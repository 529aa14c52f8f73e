#pragma once

#include "Classes/ads/VQLAdSource.h"
#include "Classes/cards/VQUCardController.h"

#include <memory>
#include <optional>

class VQFAdViewCardContentDataSource;

// A card that shows an ad among a page's cards: its own ad source for the zone the page names,
// a banner (320 x 50) or a tile (300 x 250) loaded only once the card comes on screen, and the
// text and sponsor rows of a custom image ad's description. A failed ad collapses the card.
// Main thread.
class VQUAdViewCardController : public VQUCardController, public VQLAdSourceDelegate {
public:
    static constexpr const char* kClassName = "VQUAdViewCardController";
    static constexpr double kReconfigurationDuration = 0.5;

    explicit VQUAdViewCardController(std::shared_ptr<VQFCardContentDataSource> content);
    ~VQUAdViewCardController() override;
    std::string className() const override { return kClassName; }
    static void install();
    static std::shared_ptr<VQUAdViewCardController> make(std::shared_ptr<VQFCardContentDataSource> content);

    void setupAdWithDeferredLoad(bool deferred);
    void setdownAd();
    std::shared_ptr<VQFAdViewCardContentDataSource> adContent() const;
    // The ad row's height for a container of the given size in a row of the given width.
    static double adRowHeight(platform::Size ad, double rowWidth);

    const std::shared_ptr<VQLAdSource>& adSource() const { return adSource_; }
    const std::shared_ptr<VQLAdView>& adView() const { return adView_; }
    bool adFailed() const { return adFailed_; }
    bool didLoadOnce() const { return didLoadOnce_; }
    bool adLoaded() const { return adLoaded_; }
    const std::optional<platform::Dictionary>& jsonDict() const { return jsonDict_; }

    void cardWillAppear() override;
    void stopCard() override;
    // Until its ad has arrived or its waterfall ran dry (a deferred load not yet sent is idle).
    bool isBusy() const override;
    void customizeAppearanceDescriptor(VQUCardAppearanceDescriptor& descriptor) override;
    std::shared_ptr<VQUCardDataSource> cardDataSource() override { return shared_from_this(); }
    VQUCardDelegate* cardDelegate() override { return this; }

    std::optional<long> cardTableViewNumberOfSectionsInCardWithIdentifier(VQUCardTableView&, Card) override;
    long cardTableViewNumberOfRowsInSection(VQUCardTableView&, long section, std::optional<long>, Card) override;
    const VQUCardRowClass* cardTableViewCardRowClassInSection(VQUCardTableView&, long section, long, Row, Card) override;
    std::optional<std::string> cardTableViewCardSpecificRowReuseIdentifierInSection(VQUCardTableView&, long section, long, Row,
                                                                                    Card) override;
    std::optional<double> cardTableViewHeightForRowInSection(VQUCardTableView&, long section, long, Row, double rowWidth,
                                                             Card) override;
    bool cardTableViewPrepareCardRow(VQUCardTableView&, VQUCardRow& row, long section, long, Row, Card) override;
    std::optional<bool> cardTableViewShouldHighlightCardRowInSection(VQUCardTableView&, long section, long, Row, Card) override;
    std::optional<bool> cardTableViewShouldHighlightCardTitle(VQUCardTableView&, Card) override { return true; }
    bool cardTableViewDidSelectCardRowInSection(VQUCardTableView&, long section, long row, Row, Card) override;
    bool cardTableViewDidSelectCardTitle(VQUCardTableView&, Card) override;
    bool cardTableViewShouldShowSponsorSectionForCardWithIdentifier(VQUCardTableView&, const VQFCardIdentifierPtr&) override;
    bool cardTableViewConfigureCardSponsorship(VQUCardTableView&, VQUCardSponsorshipConfiguration& config, Card) override;

    // VQLAdSourceDelegate
    void adSourceNeedsNavigationDisabled(VQLAdSource&) override {}
    void adSourceNavigationCanBeReenabled(VQLAdSource&) override {}
    void adSourceDidChangeAdForType(VQLAdSource& source, std::size_t type) override;
    void adSourceDidErrorForType(VQLAdSource& source, std::size_t type) override;
    void adSourceAdViewDidResize(VQLAdSource& source) override;

private:
    void reconfigure(std::function<void()> block, double duration);
    std::string descriptionText(const char* key) const;
    bool hasTextRow() const;

    std::shared_ptr<VQLAdSource> adSource_;
    std::shared_ptr<VQLAdView> adView_;
    std::optional<platform::Dictionary> jsonDict_;
    bool adFailed_ = false;
    bool didLoadOnce_ = false;
    bool adLoaded_ = false;
};
