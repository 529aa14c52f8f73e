/*
 * Answers the card table's callbacks from quotedText() and the content data source, which are
 * asked again on each call rather than cached here. The same text test decides whether the card
 * can be presented and whether it has a row. Taps on the row and on the title both end in
 * logTapAndShow().
 */
#include "Classes/cardkinds/pages/VQUQuotedTextCardController.h"

#include "library/VQFoundation/NSString+VQF.h"

#include "Classes/cardkinds/pages/VQUTwoLineQuotedTextRow.h"
#include "Classes/cards/VQFCardContentDataSource.h"
#include "Classes/cards/VQUCardTableView.h"

bool VQUQuotedTextCardController::canBePresented() { return hasText_vqf(quotedText()); }

void VQUQuotedTextCardController::cardWillAppear() {
    VQUCardController::cardWillAppear();
    logInternalRowItemDisplayWithType(rowItemName());
}

long VQUQuotedTextCardController::cardTableViewNumberOfRowsInSection(VQUCardTableView&, long, std::optional<long>, Card) {
    // Uses the same test as canBePresented(), so a text that is gone by the time the table asks
    // yields no row instead of an empty one.
    return hasText_vqf(quotedText()) ? 1 : 0;
}

const VQUCardRowClass* VQUQuotedTextCardController::cardTableViewCardRowClassInSection(VQUCardTableView&, long, long, Row, Card) {
    return &cardRowClass<VQUTwoLineQuotedTextRow>();
}

std::optional<double> VQUQuotedTextCardController::cardTableViewHeightForRowInSection(VQUCardTableView&, long, long, Row,
                                                                                      double rowWidth, Card) {
    // Height and content must use the same title and text as cardTableViewPrepareCardRow(), or the
    // row is measured for something it doesn't show. Without a data source the title is simply
    // absent.
    const auto content = contentDataSource();
    return VQUTwoLineQuotedTextRow::rowHeightWithTitle(content ? content->contentTitle() : std::nullopt, quotedText(), rowWidth);
}

bool VQUQuotedTextCardController::cardTableViewPrepareCardRow(VQUCardTableView&, VQUCardRow& row, long, long, Row, Card) {
    auto* quoted = dynamic_cast<VQUTwoLineQuotedTextRow*>(&row);
    // A row of another class is left untouched and reported as not prepared.
    if (!quoted) return false;
    const auto content = contentDataSource();
    quoted->setTitle(content ? content->contentTitle() : std::nullopt);
    quoted->setSubtitle(quotedText());
    return true;
}

bool VQUQuotedTextCardController::cardTableViewDidSelectCardRowInSection(VQUCardTableView& table, long section, long row, Row,
                                                                         Card card) {
    table.deselectCardRowAtIndexPath({section, row}, card, true);
    logTapAndShow();
    return true;
}

bool VQUQuotedTextCardController::cardTableViewDidSelectCardTitle(VQUCardTableView& table, Card card) {
    table.deselectCardTitleRowWithCardIdentifier(card, true);
    logTapAndShow();
    return true;
}

// The tap is logged before the subclass opens its page.
void VQUQuotedTextCardController::logTapAndShow() {
    logInternalRowItemTapWithType(rowItemName(), tapDestination());
    showWholeText();
}
