/*
 * Declares a card controller that serves as its own table data source and delegate. It has no data
 * members of its own: channel, posts and footer position are worked out from the content source on
 * request. Row numbers therefore stay meaningful only while the post list is the same between the
 * table's calls.
 */
#pragma once

#include "Classes/cards/VQUCardController.h"

#include <memory>
#include <vector>

class PeravoSocial;
class VQFArtistSocialChannel;
class VQFSocialFeedCardContentDataSource;

// The feed social card: the posts of the artist's first social channel, one row each, then a
// footer row with the card's content texts. A post opens its own web address, or the channel's
// when it has none; the title and footer open the card's link. Main thread only.
class VQUFeedSocialCardController : public VQUCardController {
public:
    static constexpr const char* kClassName = "VQUFeedSocialCardController";
    // Corner radius for the channel's picture; 34 gives a full circle on a view of 68 by 68.
    static constexpr double kChannelImageRadius = 34;
    // Width passed with the image request, for post and channel pictures alike.
    static constexpr long kPostImageWidth = 100;

    explicit VQUFeedSocialCardController(std::shared_ptr<VQFCardContentDataSource> content);
    std::string className() const override { return kClassName; }
    static void install();

    std::shared_ptr<VQFArtistSocialChannel> firstChannel() const;

    bool canBePresented() override;
    std::shared_ptr<PeravoItem> logGAEventItem() const override;
    void cardWillAppear() override;
    void cardTitleWillAppear() override;

    // shared_from_this() needs a shared_ptr owner, which the factory in install() provides with
    // make_shared; on an unowned object it throws.
    std::shared_ptr<VQUCardDataSource> cardDataSource() override { return shared_from_this(); }
    // A plain pointer without ownership, valid as long as the controller lives.
    VQUCardDelegate* cardDelegate() override { return this; }
    long cardTableViewNumberOfRowsInSection(VQUCardTableView&, long, std::optional<long>, const VQFCardIdentifierPtr&) override;
    const VQUCardRowClass* cardTableViewCardRowClassInSection(VQUCardTableView&, long, long, const VQFCardRowIdentifierPtr&,
                                                              const VQFCardIdentifierPtr&) override;
    std::optional<double> cardTableViewHeightForRowInSection(VQUCardTableView&, long, long, Row, double, Card) override;
    bool cardTableViewConfigureCardRowSeparator(VQUCardTableView&, VQUCardRowSeparatorConfiguration&, long, long, Row,
                                                Card) override;
    bool cardTableViewConfigureSponsorCardRowSeparator(VQUCardTableView&, VQUCardRowSeparatorConfiguration&, Card) override;
    bool cardTableViewPrepareCardRow(VQUCardTableView&, VQUCardRow&, long, long, Row, Card) override;
    std::optional<bool> cardTableViewShouldHighlightCardTitle(VQUCardTableView&, Card) override;
    bool cardTableViewDidSelectCardTitle(VQUCardTableView&, Card) override;
    bool cardTableViewDidSelectCardRowInSection(VQUCardTableView&, long, long, Row, Card) override;
    bool cardTableViewWillDisplayCardRowInSection(VQUCardTableView&, long, long, Row, Card) override;

private:
    std::shared_ptr<VQFSocialFeedCardContentDataSource> socialContent() const;
    std::vector<std::shared_ptr<PeravoSocial>> posts() const;
    // The footer's index is the post count, so with no posts row 0 is the footer.
    bool isFooterRow(long row) const { return row == static_cast<long>(posts().size()); }
    void openCardLink();
};
