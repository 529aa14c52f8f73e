#pragma once

#include "Classes/cards/VQFCardRowIdentifier.h"
#include "Classes/cards/VQUCardRowSeparatorConfiguration.h"

#include <memory>

struct VQUCardRowClass;
class VQUCardTableCellAppearanceOverride;

// One row of a card in the card table's model, filled anew on every count of the card's rows; the
// row object at the same place is kept, with its appearance override, which a shown cell may hold,
// and its identifier while the row's types stay.
struct VQUCardTableViewInternalCardRow {
    enum CardRowType : unsigned long { Content = 0, Title = 1, Sponsor = 2 };

    long sectionIndex = 0; // the card section; -1 for the title and sponsor rows
    long rowIndex = 0;
    unsigned long tableCellType = 1;
    unsigned long cardRowType = Content;
    unsigned long cardCellPosition = 0; // top 0, middle 1, bottom 2, single 3
    VQFCardRowIdentifierPtr rowIdentifier;
    // Asked of the card once per model build and kept.
    const VQUCardRowClass* rowClass = nullptr;
    VQUCardRowSeparatorConfiguration separatorConfiguration;
    std::shared_ptr<VQUCardTableCellAppearanceOverride> cellAppearanceOverride;
    // The height last answered and the table width it was for (none below 0).
    double height = -1;
    double heightForWidth = -1;
};

using VQUCardTableViewInternalCardRowPtr = std::shared_ptr<VQUCardTableViewInternalCardRow>;
