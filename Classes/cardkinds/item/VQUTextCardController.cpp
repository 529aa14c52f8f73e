/*
 * Presents one external link as a card with one section and one row. The table callbacks read the
 * content source anew each time, so they depend on no earlier call. Highlighting and opening share
 * the test in canOpenLink, which keeps the visible reaction to a touch in step with what a tap
 * does. Opening itself is handed to the openExternalLink hook of the card page, after the tap has
 * been logged.
 */
#include "Classes/cardkinds/item/VQUTextCardController.h"

#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/cardkinds/item/VQFTextCardContentDataSource.h"
#include "Classes/cards/VQUCardPageHooks.h"
#include "Classes/cards/VQUCardTableView.h"
#include "Classes/cards/VQUTextCardRow.h"
#include "platform/ui/Label.h"

namespace {
// A missing text and an empty one count as the same.
bool textCardHasText(const std::optional<std::string>& text) { return text && !text->empty(); }
} // namespace

VQUTextCardController::VQUTextCardController(std::shared_ptr<VQFCardContentDataSource> content)
    : VQUCardController(std::move(content)) {}

// Null when there is no content or it is of another type, so callers test the result before using
// it.
std::shared_ptr<VQFTextCardContentDataSource> VQUTextCardController::textContent() const {
    return std::dynamic_pointer_cast<VQFTextCardContentDataSource>(contentDataSource());
}

void VQUTextCardController::cardWillAppear() {
    VQUCardController::cardWillAppear();
    if (auto content = textContent()) logExternalRowItemDisplay(content->externalLink(), "card");
}

// One of the two texts is enough. The conditional expression yields a temporary, whose life the
// const reference extends to the end of the function.
bool VQUTextCardController::canBePresented() {
    auto content = textContent();
    const auto& link = content ? content->externalLink() : nullptr;
    return link && (textCardHasText(link->title()) || textCardHasText(link->subtitle()));
}

// Only a link with an action has a handler to open it.
bool VQUTextCardController::canOpenLink() const {
    auto content = textContent();
    const auto& link = content ? content->externalLink() : nullptr;
    return link && textCardHasText(link->actionURLString());
}

// canOpenLink has already established that content and link exist, which is why both are used
// below without further tests. The tap is logged even when no hook is set to open the link.
void VQUTextCardController::openExternalLink() {
    if (!canOpenLink()) return;
    const auto& link = textContent()->externalLink();
    logExternalRowItemTap(link, "card");
    if (const auto& open = VQUCardPageHooks::current().openExternalLink) open(link, {});
}

std::optional<long> VQUTextCardController::cardTableViewNumberOfSectionsInCardWithIdentifier(VQUCardTableView&,
                                                                                             const VQFCardIdentifierPtr&) {
    return 1;
}

// The count does not depend on the content; whether there is anything to show is decided by
// canBePresented.
long VQUTextCardController::cardTableViewNumberOfRowsInSection(VQUCardTableView&, long, std::optional<long>,
                                                               const VQFCardIdentifierPtr&) {
    return 1;
}

// cardTableViewPrepareCardRow casts to this same class and fills nothing in a row of another one.
const VQUCardRowClass* VQUTextCardController::cardTableViewCardRowClassInSection(VQUCardTableView&, long, long,
                                                                                 const VQFCardRowIdentifierPtr&,
                                                                                 const VQFCardIdentifierPtr&) {
    return &cardRowClass<VQUTextCardRow>();
}

// A nonzero height from the content wins and ignores the row width: 80 gives 80.0. A height of 0
// means the row is measured from title and subtitle at the given width. Without text content the
// row has no height.
std::optional<double> VQUTextCardController::cardTableViewHeightForRowInSection(VQUCardTableView&, long, long, Row,
                                                                                double rowWidth, Card) {
    auto content = textContent();
    if (!content) return 0.0;
    if (content->height() != 0) return double(content->height());
    return VQUTextCardRow::rowHeightWithTitle(content->externalLinkTitle(), content->externalLinkSubtitle(), rowWidth);
}

// Returns true even when the row or content is of another type and nothing was filled in. Both
// labels and the accessory are assigned on each full pass, so a reused row does not keep those of
// an earlier link.
bool VQUTextCardController::cardTableViewPrepareCardRow(VQUCardTableView&, VQUCardRow& row, long, long, Row, Card) {
    auto* textRow = dynamic_cast<VQUTextCardRow*>(&row);
    auto content = textContent();
    if (!textRow || !content) return true;
    textRow->setTextColor(content->textColor());
    if (auto title = textRow->titleLabel()) title->setAttributedText(content->externalLinkTitle());
    if (auto subtitle = textRow->subtitleLabel()) subtitle->setAttributedText(content->externalLinkSubtitle());
    const auto& link = content->externalLink();
    // The accessory follows the link's two external flags alone and does not ask whether the link
    // has an action.
    textRow->setAccessoryType(link && (link->useExternalBrowser() || link->isExternalITMSLink()) ? 1 : 0);
    return true;
}

// Uses the same test as openExternalLink, so the title highlights only if a tap would go on to
// open the link.
std::optional<bool> VQUTextCardController::cardTableViewShouldHighlightCardTitle(VQUCardTableView&, Card) {
    return canOpenLink();
}

std::optional<bool> VQUTextCardController::cardTableViewShouldHighlightCardRowInSection(VQUCardTableView&, long, long, Row,
                                                                                        Card) {
    return canOpenLink();
}

// Deselecting comes first and is unconditional, so the title does not stay selected when the link
// has no action and openExternalLink returns early.
bool VQUTextCardController::cardTableViewDidSelectCardTitle(VQUCardTableView& table, Card card) {
    table.deselectCardTitleRowWithCardIdentifier(card, true);
    openExternalLink();
    return true;
}

// Follows the same order as the title tap, with the index path rebuilt from section and row.
bool VQUTextCardController::cardTableViewDidSelectCardRowInSection(VQUCardTableView& table, long section, long row, Row,
                                                                   Card card) {
    table.deselectCardRowAtIndexPath({section, row}, card, true);
    openExternalLink();
    return true;
}
