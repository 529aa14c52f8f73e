#pragma once

#include "Classes/cards/VQFCardIdentifier.h"

#include <memory>
#include <optional>
#include <vector>

class VQUCardTableView;
class VQUCardBaseDelegate;

// Events of a card table that concern whole cards and their title and sponsor rows. All optional.
class VQUCardTableViewDelegate {
public:
    virtual ~VQUCardTableViewDelegate() = default;
    // Asked once per card whenever the cards are counted; none: the card has no row delegate.
    virtual std::shared_ptr<VQUCardBaseDelegate> cardTableViewDelegateForCardWithCardIdentifier(VQUCardTableView&,
                                                                                                const VQFCardIdentifierPtr&) {
        return nullptr;
    }
    // Once per count of the cards, when the last visible row has been displayed.
    virtual void cardTableViewDidFinishLoading(VQUCardTableView&) {}
    virtual void cardTableViewWillDisplayCardWithCardIdentifier(VQUCardTableView&, const VQFCardIdentifierPtr&) {}
    virtual void cardTableViewDidEndDisplayingCardWithCardIdentifier(VQUCardTableView&, const VQFCardIdentifierPtr&) {}
    virtual void cardTableViewWillDisplayCardTitleRowWithCardIdentifier(VQUCardTableView&, const VQFCardIdentifierPtr&) {}
    virtual void cardTableViewDidEndDisplayingCardTitleRowWithCardIdentifier(VQUCardTableView&, const VQFCardIdentifierPtr&) {}
    virtual void cardTableViewWillDisplaySponsorshipRowWithCardIdentifier(VQUCardTableView&, const VQFCardIdentifierPtr&) {}
    virtual void cardTableViewDidEndDisplayingSponsorshipRowWithCardIdentifier(VQUCardTableView&, const VQFCardIdentifierPtr&) {}
    virtual void cardTableViewDidDetectTouchDown(VQUCardTableView&) {}
    // The gap above the card, given every card's identifier in card order; -1 means the table's
    // interCardGap. None: interCardGap.
    virtual std::optional<double> cardTableViewGapAboveCard(VQUCardTableView&, const VQFCardIdentifierPtr&,
                                                            const std::vector<VQFCardIdentifierPtr>& /*all*/) {
        return std::nullopt;
    }
};
