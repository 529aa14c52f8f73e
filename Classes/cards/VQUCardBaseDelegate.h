/*
 * Carries a card table's questions and events to one card, with a default body for every operation
 * so that a card overrides just those it needs. Content rows are addressed by section, row index
 * and mostly identifiers, while the title and sponsor rows are known by the card identifier alone.
 * Configure and prepare calls hand over an object by reference for the card to change in place,
 * highlight, height and swipe calls return an answer, and the remaining row events return nothing,
 * so a card cannot stop them. VQUCardController implements the interface and passes the calls on
 * to the card's own delegate.
 */
#pragma once

#include "Classes/cards/VQFCardIdentifier.h"
#include "Classes/cards/VQFCardRowIdentifier.h"
#include "Classes/cards/VQUCardRowSeparatorConfiguration.h"
#include "Classes/cards/VQUCardSwipeSettings.h"
#include "platform/ui/View.h"

#include <optional>
#include <vector>

// Declarations are enough here, since these types appear only as references in the signatures; a
// file that overrides an operation and touches the object needs the full header.
class VQUCardTableView;
class VQUCardRow;
class VQUCardTitleConfiguration;
class VQUCardSponsorshipConfiguration;

// What one card hears of its rows and how it fills them. Every operation is optional: the
// defaults are what the card table assumes of a card that does not answer.
class VQUCardBaseDelegate {
public:
    // Virtual, so that a card can be destroyed through a pointer to this interface.
    virtual ~VQUCardBaseDelegate() = default;

    // Fill a content row's view before it is shown.
    virtual void base_cardTableViewPrepareCardRow(VQUCardTableView&, VQUCardRow&, long section, long rowIndex,
                                                  const VQFCardRowIdentifierPtr&, const VQFCardIdentifierPtr&) {}
    // A card that fills a title or sponsorship configuration says so: without, the row stays empty.
    virtual bool respondsToConfigureCardTitle() const { return false; }
    // Works together with respondsToConfigureCardTitle: an override of this one alone has no
    // effect as long as that query still answers false.
    virtual void base_cardTableViewConfigureCardTitle(VQUCardTableView&, VQUCardTitleConfiguration&,
                                                      const VQFCardIdentifierPtr&) {}
    // Answered apart from the title query, so a card can fill one of the two rows and leave the
    // other.
    virtual bool respondsToConfigureCardSponsorship() const { return false; }
    virtual void base_cardTableViewConfigureCardSponsorship(VQUCardTableView&, VQUCardSponsorshipConfiguration&,
                                                            const VQFCardIdentifierPtr&) {}
    // The separator of a content row and of the sponsor row; untouched: none.
    virtual void base_cardTableViewConfigureCardRowSeparator(VQUCardTableView&, VQUCardRowSeparatorConfiguration&, long section,
                                                             long rowIndex, const VQFCardRowIdentifierPtr&,
                                                             const VQFCardIdentifierPtr&) {}
    // The sponsor row has an operation of its own because it has no section, index or row
    // identifier to pass.
    virtual void base_cardTableViewConfigureSponsorCardRowSeparator(VQUCardTableView&, VQUCardRowSeparatorConfiguration&,
                                                                    const VQFCardIdentifierPtr&) {}
    // The content height of a row whose class decides it at display time; none: 44.
    virtual std::optional<double> base_cardTableViewHeightForRowInSection(VQUCardTableView&, long section, long rowIndex,
                                                                          const VQFCardRowIdentifierPtr&, double rowWidth,
                                                                          const VQFCardIdentifierPtr&) {
        // No value and 0 are different answers: no value selects the fallback height, while 0 is a
        // height in itself. VQUCardController's override turns a missing answer into 0, so the
        // fallback does not apply through it.
        return std::nullopt;
    }

    // Content rows.
    virtual bool base_cardTableViewShouldHighlightCardRowInSection(VQUCardTableView&, long, long, const VQFCardRowIdentifierPtr&,
                                                                   const VQFCardIdentifierPtr&) {
        // Content rows highlight unless the card refuses; the title and sponsor rows below work
        // the other way round and need a card that agrees.
        return true;
    }
    virtual void base_cardTableViewDidHighlightCardRowInSection(VQUCardTableView&, long, long, const VQFCardRowIdentifierPtr&,
                                                                const VQFCardIdentifierPtr&) {}
    virtual void base_cardTableViewDidUnhighlightCardRowInSection(VQUCardTableView&, long, long, const VQFCardRowIdentifierPtr&,
                                                                  const VQFCardIdentifierPtr&) {}
    virtual void base_cardTableViewDidSelectCardRowInSection(VQUCardTableView&, long, long, const VQFCardRowIdentifierPtr&,
                                                             const VQFCardIdentifierPtr&) {}
    virtual void base_cardTableViewWillDeselectCardRowInSection(VQUCardTableView&, long, long, const VQFCardRowIdentifierPtr&,
                                                                const VQFCardIdentifierPtr&) {}
    virtual void base_cardTableViewDidDeselectCardRowInSection(VQUCardTableView&, long, long, const VQFCardRowIdentifierPtr&,
                                                               const VQFCardIdentifierPtr&) {}
    virtual void base_cardTableViewWillDisplayCardRowInSection(VQUCardTableView&, long, long, const VQFCardRowIdentifierPtr&,
                                                               const VQFCardIdentifierPtr&) {}
    virtual void base_cardTableViewDidEndDisplayingCardRowInSection(VQUCardTableView&, long, long, const VQFCardRowIdentifierPtr&,
                                                                    const VQFCardIdentifierPtr&) {}

    // The title row.
    virtual bool base_cardTableViewShouldHighlightCardTitleForCardIdentifer(VQUCardTableView&, const VQFCardIdentifierPtr&) {
        // An override must repeat these names letter for letter. With the override keyword the
        // compiler rejects a name that differs; without it the default would go on running
        // unnoticed.
        return false;
    }
    virtual void base_cardTableViewDidHighlightCardTitleForCardIdentifer(VQUCardTableView&, const VQFCardIdentifierPtr&) {}
    virtual void base_cardTableViewDidUnhighlightCardTitleForCardIdentifer(VQUCardTableView&, const VQFCardIdentifierPtr&) {}
    virtual void base_cardTableViewDidSelectCardTitleForCardIdentifer(VQUCardTableView&, const VQFCardIdentifierPtr&) {}
    virtual void base_cardTableViewWillDeselectCardTitleForCardIdentifer(VQUCardTableView&, const VQFCardIdentifierPtr&) {}
    virtual void base_cardTableViewDidDeselectCardTitleForCardIdentifer(VQUCardTableView&, const VQFCardIdentifierPtr&) {}

    // The sponsor row.
    virtual bool base_cardTableViewShouldHighlightCardSponsorForCardIdentifer(VQUCardTableView&, const VQFCardIdentifierPtr&) {
        return false;
    }
    virtual void base_cardTableViewDidHighlightCardSponsorForCardIdentifer(VQUCardTableView&, const VQFCardIdentifierPtr&) {}
    virtual void base_cardTableViewDidUnhighlightCardSponsorForCardIdentifer(VQUCardTableView&, const VQFCardIdentifierPtr&) {}
    virtual void base_cardTableViewDidSelectCardSponsorForCardIdentifer(VQUCardTableView&, const VQFCardIdentifierPtr&) {}
    virtual void base_cardTableViewWillDeselectCardSponsorForCardIdentifer(VQUCardTableView&, const VQFCardIdentifierPtr&) {}
    virtual void base_cardTableViewDidDeselectCardSponsorForCardIdentifer(VQUCardTableView&, const VQFCardIdentifierPtr&) {}

    // Buttons revealed when a content row is swiped; none by default.
    virtual std::vector<platform::ViewPtr> base_cardTableViewSwipeButtonsInSection(VQUCardTableView&, long section, long rowIndex,
                                                                                   long direction, VQUCardSwipeSettings&,
                                                                                   VQUCardSwipeExpansionSettings&) {
        // An empty list means no buttons. This call passes neither a row nor a card identifier, so
        // an override has to find its row from section and index.
        return {};
    }
};
