#pragma once

#include "Classes/cards/VQUCardController.h"

class VQFTextCardContentDataSource;

// The text card: one server link as a single row with its HTML title and subtitle; the row or
// the card's title opens the link. A link without texts gives no card; one without an action
// is shown but neither highlights nor opens. Main thread only.
class VQUTextCardController : public VQUCardController {
public:
    static constexpr const char* kClassName = "VQUTextCardController";

    explicit VQUTextCardController(std::shared_ptr<VQFCardContentDataSource> content);
    std::string className() const override { return kClassName; }
    std::shared_ptr<VQFTextCardContentDataSource> textContent() const;

    void cardWillAppear() override;
    bool canBePresented() override;
    void openExternalLink();
    std::shared_ptr<VQUCardDataSource> cardDataSource() override { return shared_from_this(); }
    VQUCardDelegate* cardDelegate() override { return this; }

    std::optional<long> cardTableViewNumberOfSectionsInCardWithIdentifier(VQUCardTableView&,
                                                                          const VQFCardIdentifierPtr&) override;
    long cardTableViewNumberOfRowsInSection(VQUCardTableView&, long, std::optional<long>, const VQFCardIdentifierPtr&) override;
    const VQUCardRowClass* cardTableViewCardRowClassInSection(VQUCardTableView&, long, long, const VQFCardRowIdentifierPtr&,
                                                              const VQFCardIdentifierPtr&) override;
    std::optional<double> cardTableViewHeightForRowInSection(VQUCardTableView&, long, long, Row, double rowWidth, Card) override;
    bool cardTableViewPrepareCardRow(VQUCardTableView&, VQUCardRow&, long, long, Row, Card) override;
    std::optional<bool> cardTableViewShouldHighlightCardTitle(VQUCardTableView&, Card) override;
    std::optional<bool> cardTableViewShouldHighlightCardRowInSection(VQUCardTableView&, long, long, Row, Card) override;
    bool cardTableViewDidSelectCardTitle(VQUCardTableView&, Card) override;
    bool cardTableViewDidSelectCardRowInSection(VQUCardTableView&, long, long, Row, Card) override;

private:
    bool canOpenLink() const;
};
