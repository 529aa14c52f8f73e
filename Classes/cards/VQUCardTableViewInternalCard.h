#pragma once

#include "Classes/cards/VQFCardIdentifier.h"
#include "Classes/cards/VQUCardAppearanceDescriptor.h"
#include "Classes/cards/VQUCardTableViewInternalCardSection.h"

#include <memory>
#include <optional>
#include <vector>

class VQUCardDataSource;
class VQUCardBaseDelegate;
class VQUCardTitleConfiguration;
class VQUCardSponsorshipConfiguration;

// One card of the card table: its clients, appearance and rows, and the mapping between table
// rows of its section and rows in card coordinates.
class VQUCardTableViewInternalCard {
public:
    bool hasCardSponsorSection = false;
    bool hasCardTitleSection = false;
    VQFCardIdentifierPtr cardIdentifier;
    std::weak_ptr<VQUCardDataSource> dataSource;
    std::weak_ptr<VQUCardBaseDelegate> delegate;
    std::vector<VQUCardTableViewInternalCardSection> arrayOfSections; // title, card sections, sponsor
    VQUCardAppearanceDescriptorPtr appearanceDescriptor;
    std::shared_ptr<VQUCardTitleConfiguration> titleConfiguration;
    std::shared_ptr<VQUCardSponsorshipConfiguration> sponsorshipConfiguration;
    // Whether the rows above are those of the card's last count, with no request for the card
    // since; and whether this count keeps them, with the heights they had.
    bool countedAndUnchanged = false;
    bool keepsRows = false;

    long numberOfRows() const;
    // The row shown at a table row of the card's section; none past the last row.
    VQUCardTableViewInternalCardRowPtr cardRowFromGlobalTableRowIndex(long tableRow) const;
    // The same without taking a share, for the questions asked of every row.
    VQUCardTableViewInternalCardRow* cardRowAtTableRow(long tableRow) const;
    long globalTableRowIndexFromCardRow(const VQUCardTableViewInternalCardRow& row) const;
    // Where a row about to be inserted at these card coordinates will be.
    long globalTableRowIndexFromLocalCardRowIndex(long rowIndex, long cardSectionIndex) const;
    // The row at card coordinates (card section, row); none when the card has no such row.
    VQUCardTableViewInternalCardRowPtr cardRowAt(long cardSectionIndex, long rowIndex) const;
    bool firstSectionIsTitle() const { return !arrayOfSections.empty() && arrayOfSections.front().isTitleSection(); }
};

using VQUCardTableViewInternalCardPtr = std::shared_ptr<VQUCardTableViewInternalCard>;
