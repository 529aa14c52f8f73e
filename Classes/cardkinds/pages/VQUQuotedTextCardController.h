#pragma once

#include "Classes/cards/VQUCardController.h"

// A card that quotes the start of a long text (an artist's biography, an album's review) in a
// two-line row under its content title, and opens the whole text on a tap of the row or the
// title. Shown only when there is a text. Main thread only.
class VQUQuotedTextCardController : public VQUCardController {
public:
    using VQUCardController::VQUCardController;

    // The quoted text; none or empty hides the card.
    virtual std::optional<std::string> quotedText() const = 0;
    bool canBePresented() override;
    void cardWillAppear() override;

    std::shared_ptr<VQUCardDataSource> cardDataSource() override { return shared_from_this(); }
    VQUCardDelegate* cardDelegate() override { return this; }
    std::optional<long> cardTableViewNumberOfSectionsInCardWithIdentifier(VQUCardTableView&, Card) override { return 1; }
    long cardTableViewNumberOfRowsInSection(VQUCardTableView&, long, std::optional<long>, Card) override;
    const VQUCardRowClass* cardTableViewCardRowClassInSection(VQUCardTableView&, long, long, Row, Card) override;
    std::optional<double> cardTableViewHeightForRowInSection(VQUCardTableView&, long, long, Row, double rowWidth, Card) override;
    bool cardTableViewPrepareCardRow(VQUCardTableView&, VQUCardRow&, long, long, Row, Card) override;
    bool cardTableViewShouldShowCardTitleSectionForCardWithIdentiifer(VQUCardTableView&, Card) override { return false; }
    std::optional<bool> cardTableViewShouldHighlightCardTitle(VQUCardTableView&, Card) override { return true; }
    bool cardTableViewDidSelectCardRowInSection(VQUCardTableView&, long, long, Row, Card) override;
    bool cardTableViewDidSelectCardTitle(VQUCardTableView&, Card) override;

protected:
    // The logged row item ("biography", "albumReview") and the tap's destination.
    virtual std::string rowItemName() const = 0;
    virtual std::string tapDestination() const = 0;
    // Opens the page of the whole text.
    virtual void showWholeText() = 0;

private:
    void logTapAndShow();
};
