/*
 * Defines the hooks through which a card kind can set up its rows, title and sponsorship, size its
 * rows, and react to touches, display and swipes. Set-up hooks take a configuration object that an
 * override changes in place, and their return value says whether the hook answered, not what it
 * changed. Hooks that yield a value wrap it in an optional, so that an answer of false, zero or an
 * empty list stays distinct from no answer. The class holds no state of its own.
 */
#pragma once

#include "Classes/cards/VQFCardIdentifier.h"
#include "Classes/cards/VQFCardRowIdentifier.h"
#include "Classes/cards/VQUCardRowSeparatorConfiguration.h"
#include "Classes/cards/VQUCardSwipeSettings.h"
#include "platform/ui/View.h"

#include <optional>
#include <vector>

// Forward declarations are enough, as the hooks take these types by reference and do nothing with
// them here.
class VQUCardTableView;
class VQUCardRow;
class VQUCardTitleConfiguration;
class VQUCardSponsorshipConfiguration;

// What a card kind answers of its rows, as the card controller base passes it on. Every
// operation is optional: one a card kind does not override answers "not implemented" (false or
// none), and the base then keeps its own default.
class VQUCardDelegate {
public:
    using Card = const VQFCardIdentifierPtr&;
    using Row = const VQFCardRowIdentifierPtr&;

    // Virtual, so that destroying a card kind through a pointer to this class also runs the card
    // kind's own destructor.
    virtual ~VQUCardDelegate() = default;

    // An override that sets up the row has to return true: false reads as not implemented, even if
    // the row was already changed.
    virtual bool cardTableViewPrepareCardRow(VQUCardTableView&, VQUCardRow&, long /*section*/, long /*rowIndex*/, Row, Card) {
        return false;
    }
    virtual bool cardTableViewConfigureCardTitle(VQUCardTableView&, VQUCardTitleConfiguration&, Card) { return false; }
    virtual bool cardTableViewConfigureCardSponsorship(VQUCardTableView&, VQUCardSponsorshipConfiguration&, Card) {
        return false;
    }
    virtual bool cardTableViewConfigureCardRowSeparator(VQUCardTableView&, VQUCardRowSeparatorConfiguration&, long, long, Row,
                                                        Card) {
        return false;
    }
    virtual bool cardTableViewConfigureSponsorCardRowSeparator(VQUCardTableView&, VQUCardRowSeparatorConfiguration&, Card) {
        return false;
    }
    // A height of 0.0 is an answer and differs from std::nullopt, which leaves the height to the
    // base.
    virtual std::optional<double> cardTableViewHeightForRowInSection(VQUCardTableView&, long, long, Row, double /*rowWidth*/,
                                                                     Card) {
        return std::nullopt;
    }

    // Three outcomes: true, false and none. An override that wants to refuse the highlight must
    // return false, since none hands the question back to the base.
    virtual std::optional<bool> cardTableViewShouldHighlightCardRowInSection(VQUCardTableView&, long, long, Row, Card) {
        return std::nullopt;
    }
    // The bool of these events, the WillDeselect ones included, tells whether the event was
    // handled; false is not a veto.
    virtual bool cardTableViewDidHighlightCardRowInSection(VQUCardTableView&, long, long, Row, Card) { return false; }
    virtual bool cardTableViewDidUnhighlightCardRowInSection(VQUCardTableView&, long, long, Row, Card) { return false; }
    virtual bool cardTableViewDidSelectCardRowInSection(VQUCardTableView&, long, long, Row, Card) { return false; }
    virtual bool cardTableViewWillDeselectCardRowInSection(VQUCardTableView&, long, long, Row, Card) { return false; }
    virtual bool cardTableViewDidDeselectCardRowInSection(VQUCardTableView&, long, long, Row, Card) { return false; }
    virtual bool cardTableViewWillDisplayCardRowInSection(VQUCardTableView&, long, long, Row, Card) { return false; }
    virtual bool cardTableViewDidEndDisplayingCardRowInSection(VQUCardTableView&, long, long, Row, Card) { return false; }

    // A title has no section or row number, so the card identifier alone tells which title is
    // meant.
    virtual std::optional<bool> cardTableViewShouldHighlightCardTitle(VQUCardTableView&, Card) { return std::nullopt; }
    virtual bool cardTableViewDidHighlightCardTitle(VQUCardTableView&, Card) { return false; }
    virtual bool cardTableViewDidUnhighlightCardTitle(VQUCardTableView&, Card) { return false; }
    virtual bool cardTableViewDidSelectCardTitle(VQUCardTableView&, Card) { return false; }
    virtual bool cardTableViewWillDeselectCardTitle(VQUCardTableView&, Card) { return false; }
    virtual bool cardTableViewDidDeselectCardTitle(VQUCardTableView&, Card) { return false; }

    virtual std::optional<bool> cardTableViewShouldHighlightCardSponsor(VQUCardTableView&, Card) { return std::nullopt; }
    virtual bool cardTableViewDidHighlightCardSponsor(VQUCardTableView&, Card) { return false; }
    virtual bool cardTableViewDidUnhighlightCardSponsor(VQUCardTableView&, Card) { return false; }
    virtual bool cardTableViewDidSelectCardSponsor(VQUCardTableView&, Card) { return false; }
    virtual bool cardTableViewWillDeselectCardSponsor(VQUCardTableView&, Card) { return false; }
    virtual bool cardTableViewDidDeselectCardSponsor(VQUCardTableView&, Card) { return false; }

    // No row or card identifier comes with this hook, only numbers. The settings are passed by
    // mutable reference, so an override can adjust them along with the buttons it returns; an
    // empty vector is still an answer.
    virtual std::optional<std::vector<platform::ViewPtr>> cardTableViewSwipeButtonsInSection(VQUCardTableView&, long, long,
                                                                                             long /*direction*/,
                                                                                             VQUCardSwipeSettings&,
                                                                                             VQUCardSwipeExpansionSettings&) {
        return std::nullopt;
    }
};
