#pragma once

#include "Classes/Model/VQFCardTypes.h"
#include "Classes/cards/VQUCardController.h"

#include <map>
#include <memory>

class VQFPeravoItemsSideScrollingCardContentDataSource;
class VQUSideScrollingCollectionViewDefaultPresenter;

namespace platform {
class View;
}

// The side-scrolling cards (albums, artists, tracks, items, external links): an optional mini
// masthead, the strip, and an optional content title row. The strip's contents come from a
// presenter chosen by card type, made on first use and kept for the controller's life.
// Main thread only.
class VQUPeravoItemsSideScrollingCardController : public VQUCardController {
public:
    static constexpr const char* kClassName = "VQUPeravoItemsSideScrollingCardController";
    static constexpr const char* kStripReuseIdentifier = "VQUPeravoItemsSideScrollingCardRow";
    static constexpr long kNotFound = -1;

    explicit VQUPeravoItemsSideScrollingCardController(std::shared_ptr<VQFCardContentDataSource> content);
    std::string className() const override { return kClassName; }
    static void install();
    // The presenter class of a card type and variant; empty for a type without one.
    static std::string presenterClassNameForCardType(VQFCardType type, const std::optional<std::string>& variant);

    std::shared_ptr<VQFPeravoItemsSideScrollingCardContentDataSource> sideScrollingContent() const;
    // None for a card type without a presenter class or with none installed.
    std::shared_ptr<VQUSideScrollingCollectionViewDefaultPresenter> presenter();
    std::shared_ptr<PeravoItem> logGAEventItemForRow(long row) const override;
    std::shared_ptr<platform::Archivable> itemForRow(long row) const;
    void cardTitleWillAppear() override;
    bool shouldShowAll();
    void showAllList();

    bool hasMinimastheadRow() const { return hasMinimastheadRow_; }
    bool hasContentTitleSubtitleRow() const { return hasContentTitleSubtitleRow_; }
    bool isMinimastheadRow(long row) const { return hasMinimastheadRow_ && row == 0; }
    bool isSideScrollingRow(long row) const { return row == sideScrollingRowIndex(); }
    bool isContentTitleSubtitleRow(long row) const { return hasContentTitleSubtitleRow_ && row == sideScrollingRowIndex() + 1; }
    long sideScrollingRowIndex() const { return hasMinimastheadRow_ ? 1 : 0; }
    long numberOfRows() const { return 1 + (hasMinimastheadRow_ ? 1 : 0) + (hasContentTitleSubtitleRow_ ? 1 : 0); }
    // The item index of a tile of the shown strip; kNotFound when the strip is not shown or the
    // tile is not in it.
    long indexForSideScrollingCell(const platform::View& cell) const;
    platform::Size cellContentSize();

    std::shared_ptr<VQUCardDataSource> cardDataSource() override { return shared_from_this(); }
    VQUCardDelegate* cardDelegate() override { return this; }
    long cardTableViewNumberOfRowsInSection(VQUCardTableView&, long, std::optional<long>, const VQFCardIdentifierPtr&) override {
        return numberOfRows();
    }
    const VQUCardRowClass* cardTableViewCardRowClassInSection(VQUCardTableView&, long, long, const VQFCardRowIdentifierPtr&,
                                                              const VQFCardIdentifierPtr&) override;
    std::optional<std::string> cardTableViewCardSpecificRowReuseIdentifierInSection(VQUCardTableView&, long, long,
                                                                                    const VQFCardRowIdentifierPtr&,
                                                                                    const VQFCardIdentifierPtr&) override;
    bool cardTableViewConfigureCardRowSeparator(VQUCardTableView&, VQUCardRowSeparatorConfiguration&, long, long, Row,
                                                Card) override;
    bool cardTableViewConfigureCardTitle(VQUCardTableView&, VQUCardTitleConfiguration&, Card) override;
    bool cardTableViewPrepareCardRow(VQUCardTableView&, VQUCardRow&, long, long, Row, Card) override;
    bool cardTableViewWillDisplayCardRowInSection(VQUCardTableView&, long, long, Row, Card) override;
    std::optional<double> cardTableViewHeightForRowInSection(VQUCardTableView&, long, long, Row, double, Card) override;
    std::optional<bool> cardTableViewShouldHighlightCardRowInSection(VQUCardTableView&, long, long, Row, Card) override;
    std::optional<bool> cardTableViewShouldHighlightCardTitle(VQUCardTableView&, Card) override;
    bool cardTableViewDidSelectCardTitle(VQUCardTableView&, Card) override;
    bool cardTableViewDidSelectCardRowInSection(VQUCardTableView&, long, long, Row, Card) override;

private:
    bool hasMinimastheadRow_ = false;
    bool hasContentTitleSubtitleRow_ = false;
    std::map<VQFCardType, std::shared_ptr<VQUSideScrollingCollectionViewDefaultPresenter>> cardTypeToPresenterMap_;
};
