#pragma once

#include "Classes/cardkinds/feed/VQUFeedCardController.h"

#include <memory>
#include <string>

class PeravoVideo;
class VQFFeedVideoCardContentDataSource;

// The feed video card: the video's picture with an inline play button, then, when the content
// has texts, a footer that opens the card's link (with a store button when the card has a buy
// link). The picture itself plays and opens nothing. Main thread only.
class VQUFeedVideoCardController : public VQUFeedCardController {
public:
    static constexpr const char* kClassName = "VQUFeedVideoCardController";
    static constexpr long kFeedVideoCardType = 37;

    explicit VQUFeedVideoCardController(std::shared_ptr<VQFCardContentDataSource> content);
    std::string className() const override { return kClassName; }
    static void install();

    std::shared_ptr<VQFFeedVideoCardContentDataSource> videoContent() const;

    std::shared_ptr<PeravoItem> logGAEventItemForRow(long row) const override;
    void cardWillAppear() override;
    void cardTitleWillAppear() override;
    // Opens the card's link.
    void showItem();
    // The store button's tap: logging only, the button opens the store.
    void buy();

    std::shared_ptr<VQUCardDataSource> cardDataSource() override { return shared_from_this(); }
    VQUCardDelegate* cardDelegate() override { return this; }
    long cardTableViewNumberOfRowsInSection(VQUCardTableView&, long, std::optional<long>, const VQFCardIdentifierPtr&) override;
    const VQUCardRowClass* cardTableViewCardRowClassInSection(VQUCardTableView&, long, long, const VQFCardRowIdentifierPtr&,
                                                              const VQFCardIdentifierPtr&) override;
    bool cardTableViewShouldShowCardTitleSectionForCardWithIdentiifer(VQUCardTableView&, const VQFCardIdentifierPtr&) override {
        return true;
    }
    std::optional<double> cardTableViewHeightForRowInSection(VQUCardTableView&, long, long, Row, double, Card) override;
    std::optional<bool> cardTableViewShouldHighlightCardTitle(VQUCardTableView&, Card) override { return true; }
    std::optional<bool> cardTableViewShouldHighlightCardRowInSection(VQUCardTableView&, long, long row, Row, Card) override {
        return row == 1;
    }
    bool cardTableViewPrepareCardRow(VQUCardTableView&, VQUCardRow&, long, long, Row, Card) override;
    bool cardTableViewWillDisplayCardRowInSection(VQUCardTableView&, long, long, Row, Card) override;
    bool cardTableViewDidSelectCardTitle(VQUCardTableView&, Card) override;
    bool cardTableViewDidSelectCardRowInSection(VQUCardTableView&, long, long, Row, Card) override;

protected:
    double contentImageWidth() const override;
    double contentImageHeight() const override;

private:
    std::shared_ptr<PeravoVideo> video() const;
};
