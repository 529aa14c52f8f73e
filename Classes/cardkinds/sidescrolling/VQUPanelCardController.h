#pragma once

#include "Classes/cardkinds/sidescrolling/VQUPanelCardRowDelegate.h"
#include "Classes/cards/VQUCardController.h"

#include <memory>

class VQFPanelContentDataSource;

// The panel card: one row of promotional panels paged sideways. The row's height is asked at each
// display: the card's panel height, or more when a panel's texts need it. Logs the pages shown
// and the links tapped. A card without panels shows no row. Main thread only.
class VQUPanelCardController : public VQUCardController, public VQUPanelCardRowDelegate {
public:
    static constexpr const char* kClassName = "VQUPanelCardController";
    static constexpr double kDefaultHeight = 100;

    using VQUCardController::VQUCardController;
    std::string className() const override { return kClassName; }
    static void install();

    std::shared_ptr<VQFPanelContentDataSource> panelContent() const;
    // The tallest need of the panels, at least the card's panel height (100 without one).
    double panelCardHeight() const;

    std::shared_ptr<VQUCardDataSource> cardDataSource() override { return shared_from_this(); }
    VQUCardDelegate* cardDelegate() override { return this; }
    long cardTableViewNumberOfRowsInSection(VQUCardTableView&, long, std::optional<long>, const VQFCardIdentifierPtr&) override;
    const VQUCardRowClass* cardTableViewCardRowClassInSection(VQUCardTableView&, long, long, const VQFCardRowIdentifierPtr&,
                                                              const VQFCardIdentifierPtr&) override;
    std::optional<double> cardTableViewHeightForRowInSection(VQUCardTableView&, long, long, Row, double, Card) override {
        return panelCardHeight();
    }
    bool cardTableViewPrepareCardRow(VQUCardTableView&, VQUCardRow& row, long, long, Row, Card) override;
    bool cardTableViewShouldShowCardTitleSectionForCardWithIdentiifer(VQUCardTableView&, const VQFCardIdentifierPtr&) override {
        return true;
    }
    bool cardTableViewConfigureCardTitle(VQUCardTableView&, VQUCardTitleConfiguration& title, Card) override;
    std::optional<bool> cardTableViewShouldHighlightCardRowInSection(VQUCardTableView&, long, long, Row, Card) override {
        return false;
    }
    void cardTitleWillAppear() override;

    void panelCardRowDidShowPage(long page) override;
    void panelCardRowDidTapLinkWithTitle(const std::string& title, long page) override;
};
