#pragma once

#include "Classes/cardkinds/item/VQUSocialFeedDelegate.h"
#include "Classes/cards/VQUCardController.h"

#include <cstdint>
#include <memory>

class PeravoSocial;
class VQFArtistSocialChannel;
class VQFSocialFeedCardContentDataSource;

// The artist's latest posts on two social networks: a title row with a tab per network that
// has posts, then three post rows of the active network. A tab switch cross-fades the rows; a
// post opens the channel's page in the in-app browser. Main thread only.
class VQUArtistSocialCardController : public VQUCardController, public VQUSocialFeedDelegate {
public:
    static constexpr const char* kClassName = "VQUArtistSocialCardController";
    static constexpr long kRowCount = 4;
    static constexpr double kTitleRowHeight = 51;
    static constexpr double kPostRowHeight = 65;
    // Posts older than 14 days show no age.
    static constexpr double kMaximumPostAge = 1209600;
    enum Tab : std::int32_t { TabFacebook = 0, TabTwitter = 1 };

    explicit VQUArtistSocialCardController(std::shared_ptr<VQFCardContentDataSource> content);
    std::string className() const override { return kClassName; }

    std::shared_ptr<VQFSocialFeedCardContentDataSource> socialContent() const;
    const std::shared_ptr<VQFArtistSocialChannel>& facebookChannel() const { return facebookChannel_; }
    const std::shared_ptr<VQFArtistSocialChannel>& twitterChannel() const { return twitterChannel_; }
    std::int32_t activeTab() const { return activeTab_; }

    bool canBePresented() override;
    std::shared_ptr<VQUCardDataSource> cardDataSource() override { return shared_from_this(); }
    VQUCardDelegate* cardDelegate() override { return this; }

    bool cardTableViewShouldShowCardTitleSectionForCardWithIdentiifer(VQUCardTableView&, const VQFCardIdentifierPtr&) override;
    long cardTableViewNumberOfRowsInSection(VQUCardTableView&, long, std::optional<long>, const VQFCardIdentifierPtr&) override;
    const VQUCardRowClass* cardTableViewCardRowClassInSection(VQUCardTableView&, long, long, const VQFCardRowIdentifierPtr&,
                                                              const VQFCardIdentifierPtr&) override;
    std::optional<double> cardTableViewHeightForRowInSection(VQUCardTableView&, long, long, Row, double, Card) override;
    std::optional<bool> cardTableViewShouldHighlightCardRowInSection(VQUCardTableView&, long, long, Row, Card) override;
    bool cardTableViewConfigureCardRowSeparator(VQUCardTableView&, VQUCardRowSeparatorConfiguration&, long, long, Row,
                                                Card) override;
    bool cardTableViewPrepareCardRow(VQUCardTableView&, VQUCardRow&, long, long, Row, Card) override;
    bool cardTableViewWillDisplayCardRowInSection(VQUCardTableView&, long, long, Row, Card) override;
    bool cardTableViewDidSelectCardRowInSection(VQUCardTableView&, long, long, Row, Card) override;

    // Fills the title row (row 0) or a post row; post rows cross-fade when animated.
    void configureRow(VQUCardRow& row, long rowIndex, bool animated);
    // Configures the visible rows again after a tab switch.
    void updateFeeds();
    void facebookBtnTapped(platform::Button* sender) override;
    void twitterBtnTapped(platform::Button* sender) override;

private:
    const std::shared_ptr<VQFArtistSocialChannel>& activeChannel() const;
    // The active channel's post a row shows; none past its posts.
    std::shared_ptr<PeravoSocial> postForRow(long rowIndex) const;
    const char* feedType() const { return activeTab_ == TabTwitter ? "twitterFeed" : "facebookFeed"; }
    void switchToTab(std::int32_t tab, const char* logType);
    void logPostDisplay(long rowIndex);

    std::shared_ptr<VQFArtistSocialChannel> facebookChannel_;
    std::shared_ptr<VQFArtistSocialChannel> twitterChannel_;
    std::int32_t activeTab_ = TabFacebook;
};
