// The card table's scroll tracking, display reports, highlight and selection routing.
#include "Classes/cards/VQUCardTableView.h"

#include "Classes/cards/VQUCardCellPosition.h"

using namespace platform;

namespace {

using Row = VQUCardTableViewInternalCardRow;

} // namespace

// The scroll delegate is held weakly and locked afresh for each event: one that has gone misses
// the event, one that is there stays alive until its callback returns.
void VQUCardTableView::forwardScroll(const std::function<void(ScrollViewDelegate&)>& forward) {
    if (auto receiver = scrollDelegate_.lock()) forward(*receiver);
}

// Seeds the offset with the drag's starting point, so the first scrollViewDidScroll of the drag is
// compared with that point.
void VQUCardTableView::scrollViewWillBeginDragging(ScrollView& scrollView) {
    currentScrollViewOffset_ = scrollView.contentOffset();
    forwardScroll([&](ScrollViewDelegate& d) { d.scrollViewWillBeginDragging(scrollView); });
}

void VQUCardTableView::scrollViewDidScroll(ScrollView& scrollView) {
    const Point offset = scrollView.contentOffset();
    // 1 means the offset grows, towards later rows, and 0 means it shrinks: going from y 120 to
    // 100 gives 0. An unchanged y counts as 1, so a purely sideways move also sets 1.
    // willDisplayCell and didEndDisplayingCell read this to tell which edge of a card matters.
    tableScrollDirection_ = offset.y >= currentScrollViewOffset_.y ? 1 : 0;
    // Stored after the comparison, which needs the previous offset, and before forwarding, so the
    // receiver runs with direction and offset already up to date.
    currentScrollViewOffset_ = offset;
    forwardScroll([&](ScrollViewDelegate& d) { d.scrollViewDidScroll(scrollView); });
}

// target goes on by reference, so a receiver can change it; with no receiver it keeps the value it
// came with.
void VQUCardTableView::scrollViewWillEndDragging(ScrollView& scrollView, Point velocity, Point& target) {
    forwardScroll([&](ScrollViewDelegate& d) { d.scrollViewWillEndDragging(scrollView, velocity, target); });
}

void VQUCardTableView::scrollViewDidEndDragging(ScrollView& scrollView, bool willDecelerate) {
    forwardScroll([&](ScrollViewDelegate& d) { d.scrollViewDidEndDragging(scrollView, willDecelerate); });
}

void VQUCardTableView::scrollViewWillBeginDecelerating(ScrollView& scrollView) {
    forwardScroll([&](ScrollViewDelegate& d) { d.scrollViewWillBeginDecelerating(scrollView); });
}

void VQUCardTableView::scrollViewDidEndDecelerating(ScrollView& scrollView) {
    forwardScroll([&](ScrollViewDelegate& d) { d.scrollViewDidEndDecelerating(scrollView); });
}

void VQUCardTableView::scrollViewDidEndScrollingAnimation(ScrollView& scrollView) {
    forwardScroll([&](ScrollViewDelegate& d) { d.scrollViewDidEndScrollingAnimation(scrollView); });
}

// A card is reported when the row at its leading edge, in the direction of scrolling, comes in.
void VQUCardTableView::willDisplayCell(TableView& table, TableViewCell&, const IndexPath& indexPath) {
    VQUCardTableViewInternalCardPtr card;
    VQUCardTableViewInternalCardRowPtr row;
    // A path with no row skips only the reports; the loading check further down still runs.
    if (rowAt(indexPath, card, row)) {
        auto del = delegate();
        const unsigned long position = row->cardCellPosition;
        // With direction 1 a card enters by its Top row, with direction 0 by its Bottom row; a
        // Single row counts both ways. So a card of rows 0 to 2 that is scrolled back into view is
        // reported at row 2, and rows 1 and 0 then add only their own row reports.
        const bool leading = position == VQUCardCellPositionSingle ||
                             (position == VQUCardCellPositionTop && tableScrollDirection_ == 1) ||
                             (position == VQUCardCellPositionBottom && tableScrollDirection_ == 0);
        if (leading && del) del->cardTableViewWillDisplayCardWithCardIdentifier(*this, card->cardIdentifier);
        if (row->cardRowType == Row::Content) {
            // Content rows go to the card's own delegate, title and sponsor rows to the table's.
            // The card holds its delegate weakly, and a missing one drops the report.
            if (auto cardDelegate = card->delegate.lock())
                cardDelegate->base_cardTableViewWillDisplayCardRowInSection(*this, row->sectionIndex, row->rowIndex,
                                                                            row->rowIdentifier, card->cardIdentifier);
        } else if (del && row->cardRowType == Row::Title) {
            del->cardTableViewWillDisplayCardTitleRowWithCardIdentifier(*this, card->cardIdentifier);
        } else if (del && row->cardRowType == Row::Sponsor) {
            del->cardTableViewWillDisplaySponsorshipRowWithCardIdentifier(*this, card->cardIdentifier);
        }
    }
    if (!tableViewIsLoading_) return;
    const std::vector<IndexPath> visible = table.indexPathsForRowsInRect(table.bounds());
    if (!visible.empty() && visible.back() == indexPath) {
        // Cleared before the callback, so that if the callback leads to the flag being raised
        // again, the new value is not overwritten here.
        tableViewIsLoading_ = false;
        if (auto del = delegate()) del->cardTableViewDidFinishLoading(*this);
    }
}

void VQUCardTableView::didEndDisplayingCell(TableView&, TableViewCell&, const IndexPath& indexPath) {
    // A table section is one card, so with 3 cards left a path in section 3 has no card any more.
    // Testing this first keeps such a section away from rowAt.
    if (indexPath.section >= long(arrayOfCardContainers_.size())) return; // a card an update removed
    VQUCardTableViewInternalCardPtr card;
    VQUCardTableViewInternalCardRowPtr row;
    if (!rowAt(indexPath, card, row)) return;
    auto del = delegate();
    if (row->cardRowType == Row::Content) {
        if (auto cardDelegate = card->delegate.lock())
            cardDelegate->base_cardTableViewDidEndDisplayingCardRowInSection(*this, row->sectionIndex, row->rowIndex,
                                                                             row->rowIdentifier, card->cardIdentifier);
    } else if (del && row->cardRowType == Row::Title) {
        del->cardTableViewDidEndDisplayingCardTitleRowWithCardIdentifier(*this, card->cardIdentifier);
    } else if (del && row->cardRowType == Row::Sponsor) {
        del->cardTableViewDidEndDisplayingSponsorshipRowWithCardIdentifier(*this, card->cardIdentifier);
    }
    const unsigned long position = row->cardCellPosition;
    // Mirror of the test in willDisplayCell: the last row to leave is the Bottom one with
    // direction 1 and the Top one with direction 0. The direction is that of the latest scroll
    // event, which need not be the one the card came in with.
    const bool trailing = position == VQUCardCellPositionSingle ||
                          (position == VQUCardCellPositionBottom && tableScrollDirection_ == 1) ||
                          (position == VQUCardCellPositionTop && tableScrollDirection_ == 0);
    if (trailing && del) del->cardTableViewDidEndDisplayingCardWithCardIdentifier(*this, card->cardIdentifier);
}

// Without a card delegate the answer depends on the row: content rows highlight, title and sponsor
// rows do not. Other row types, and paths with no row, are refused in any case.
bool VQUCardTableView::shouldHighlightRowAtIndexPath(TableView&, const IndexPath& indexPath) {
    VQUCardTableViewInternalCardPtr card;
    VQUCardTableViewInternalCardRowPtr row;
    if (!rowAt(indexPath, card, row)) return false;
    auto cardDelegate = card->delegate.lock();
    switch (row->cardRowType) {
    case Row::Content:
        return !cardDelegate || cardDelegate->base_cardTableViewShouldHighlightCardRowInSection(
                                    *this, row->sectionIndex, row->rowIndex, row->rowIdentifier, card->cardIdentifier);
    case Row::Title:
        return cardDelegate &&
               cardDelegate->base_cardTableViewShouldHighlightCardTitleForCardIdentifer(*this, card->cardIdentifier);
    case Row::Sponsor:
        return cardDelegate &&
               cardDelegate->base_cardTableViewShouldHighlightCardSponsorForCardIdentifer(*this, card->cardIdentifier);
    default: return false;
    }
}

namespace {

// One table request becomes one card delegate operation, chosen by the row's type.
using ContentEvent = void (VQUCardBaseDelegate::*)(VQUCardTableView&, long, long, const VQFCardRowIdentifierPtr&,
                                                   const VQFCardIdentifierPtr&);
using CardEvent = void (VQUCardBaseDelegate::*)(VQUCardTableView&, const VQFCardIdentifierPtr&);

// The content operation also takes section, row and row identifier, while title and sponsor need
// only the card; hence two pointer types. sendRowEvent calls at most one of the three.
struct RowEvent {
    ContentEvent content;
    CardEvent title;
    CardEvent sponsor;
};

} // namespace

// Builds three member names from one verb: DidSelect gives
// base_cardTableViewDidSelectCardRowInSection and its title and sponsor counterparts. A verb
// compiles only if VQUCardBaseDelegate has all three with matching signatures, and the spelling
// Identifer has to stay in step with the names there.
#define VQU_ROW_EVENT(Verb)                                                                                                      \
    RowEvent {                                                                                                                   \
        &VQUCardBaseDelegate::base_cardTableView##Verb##CardRowInSection,                                                        \
            &VQUCardBaseDelegate::base_cardTableView##Verb##CardTitleForCardIdentifer,                                           \
            &VQUCardBaseDelegate::base_cardTableView##Verb##CardSponsorForCardIdentifer                                          \
    }

static void sendRowEvent(VQUCardTableView& view, const VQUCardTableViewInternalCardPtr& card,
                         const VQUCardTableViewInternalCardRowPtr& row, const RowEvent& event) {
    auto cardDelegate = card->delegate.lock();
    if (!cardDelegate) return;
    switch (row->cardRowType) {
    case Row::Content:
        ((*cardDelegate).*event.content)(view, row->sectionIndex, row->rowIndex, row->rowIdentifier, card->cardIdentifier);
        break;
    case Row::Title: ((*cardDelegate).*event.title)(view, card->cardIdentifier); break;
    case Row::Sponsor: ((*cardDelegate).*event.sponsor)(view, card->cardIdentifier); break;
    default: break;
    }
}

void VQUCardTableView::didHighlightRowAtIndexPath(TableView&, const IndexPath& indexPath) {
    VQUCardTableViewInternalCardPtr card;
    VQUCardTableViewInternalCardRowPtr row;
    if (rowAt(indexPath, card, row)) sendRowEvent(*this, card, row, VQU_ROW_EVENT(DidHighlight));
}

void VQUCardTableView::didUnhighlightRowAtIndexPath(TableView&, const IndexPath& indexPath) {
    VQUCardTableViewInternalCardPtr card;
    VQUCardTableViewInternalCardRowPtr row;
    if (rowAt(indexPath, card, row)) sendRowEvent(*this, card, row, VQU_ROW_EVENT(DidUnhighlight));
}

void VQUCardTableView::didSelectRowAtIndexPath(TableView&, const IndexPath& indexPath) {
    VQUCardTableViewInternalCardPtr card;
    VQUCardTableViewInternalCardRowPtr row;
    if (rowAt(indexPath, card, row)) sendRowEvent(*this, card, row, VQU_ROW_EVENT(DidSelect));
}

std::optional<IndexPath> VQUCardTableView::willDeselectRowAtIndexPath(TableView&, const IndexPath& indexPath) {
    VQUCardTableViewInternalCardPtr card;
    VQUCardTableViewInternalCardRowPtr row;
    if (rowAt(indexPath, card, row)) sendRowEvent(*this, card, row, VQU_ROW_EVENT(WillDeselect));
    // The path is returned unchanged whether or not a row was found, so the card delegate is told
    // of the deselection but cannot stop or redirect it.
    return indexPath;
}

void VQUCardTableView::didDeselectRowAtIndexPath(TableView&, const IndexPath& indexPath) {
    VQUCardTableViewInternalCardPtr card;
    VQUCardTableViewInternalCardRowPtr row;
    if (rowAt(indexPath, card, row)) sendRowEvent(*this, card, row, VQU_ROW_EVENT(DidDeselect));
}

// indexPath is local to the card: its section number leaves out the title. The table wants the
// card index as section and a row counted through the whole card. With card index 2, a title row
// and 3 rows in section 0, local {1, 0} becomes {2, 4}, the row being 1 + 3 + 0.
void VQUCardTableView::deselectCardRowAtIndexPath(const IndexPath& indexPath, const VQFCardIdentifierPtr& cardIdentifier,
                                                  bool animated) {
    auto card = currentCard(cardIdentifier);
    auto row = card ? card->cardRowAt(indexPath.section, indexPath.row) : nullptr;
    if (!row) return;
    if (auto cardDelegate = card->delegate.lock())
        cardDelegate->base_cardTableViewWillDeselectCardRowInSection(*this, row->sectionIndex, row->rowIndex, row->rowIdentifier,
                                                                     cardIdentifier);
    tableView_->deselectRowAtIndexPath({cardIdentifier->cardIndex(), card->globalTableRowIndexFromCardRow(*row)}, animated);
}

void VQUCardTableView::deselectCardTitleRowWithCardIdentifier(const VQFCardIdentifierPtr& cardIdentifier, bool animated) {
    auto card = currentCard(cardIdentifier);
    // Row 0 is the title only if the card has one; without this test another row would be
    // deselected in its place.
    if (!card || !card->firstSectionIsTitle()) return;
    if (auto cardDelegate = card->delegate.lock())
        cardDelegate->base_cardTableViewWillDeselectCardTitleForCardIdentifer(*this, cardIdentifier);
    tableView_->deselectRowAtIndexPath({cardIdentifier->cardIndex(), 0}, animated);
}

void VQUCardTableView::deselectCardSponsorRowWithCardIdentifier(const VQFCardIdentifierPtr& cardIdentifier, bool animated) {
    auto card = currentCard(cardIdentifier);
    // The empty test must come before back(), which is undefined on an empty vector. A card that
    // does not end in a sponsor section is left alone, as its last row is something else.
    if (!card || card->arrayOfSections.empty() || !card->arrayOfSections.back().isSponsorSection()) return;
    if (auto cardDelegate = card->delegate.lock())
        cardDelegate->base_cardTableViewWillDeselectCardSponsorForCardIdentifer(*this, cardIdentifier);
    // The sponsor is the card's last row: a title, 3 and 2 content rows and a sponsor make 7 rows,
    // so row 6.
    tableView_->deselectRowAtIndexPath({cardIdentifier->cardIndex(), card->numberOfRows() - 1}, animated);
}

std::optional<std::vector<ViewPtr>> VQUCardTableView::swipeButtonsForCell(TableViewCell& cell, long direction,
                                                                          VQUCardSwipeSettings& swipeSettings,
                                                                          VQUCardSwipeExpansionSettings& expansion) {
    // No value and an empty list are different answers: the first is for direction 0, the second
    // for a cell with no row or a card with no delegate.
    if (direction == 0) return std::nullopt;
    // Set before the delegate is asked, so a transition it writes into swipeSettings stays.
    swipeSettings.transition = 0;
    std::optional<IndexPath> indexPath = tableView_->indexPathForCell(cell);
    VQUCardTableViewInternalCardPtr card;
    VQUCardTableViewInternalCardRowPtr row;
    if (!indexPath || !rowAt(*indexPath, card, row)) return std::vector<ViewPtr>{};
    auto cardDelegate = card->delegate.lock();
    if (!cardDelegate) return std::vector<ViewPtr>{};
    return cardDelegate->base_cardTableViewSwipeButtonsInSection(*this, row->sectionIndex, row->rowIndex, direction,
                                                                 swipeSettings, expansion);
}
