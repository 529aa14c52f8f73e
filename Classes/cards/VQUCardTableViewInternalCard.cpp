/*
 * Translates between a card's own section and row numbers and the flat row number the table uses
 * for that card. The sections are laid end to end, a title section in front and a sponsor section
 * last where the card has them, and content section numbers skip the title. Nothing is cached, so
 * the answers follow the current arrayOfSections.
 */
#include "Classes/cards/VQUCardTableViewInternalCard.h"

#include <algorithm>

namespace {

long rowsIn(const VQUCardTableViewInternalCardSection& section) { return long(section.arrayOfCardRows.size()); }

// Uses up tableRow section by section: with sections of 1, 3 and 2 rows, row 4 becomes 3, then 0,
// the first row of the third section. The result points into the vector and holds only until that
// changes.
const VQUCardTableViewInternalCardRowPtr* rowSlotAt(const std::vector<VQUCardTableViewInternalCardSection>& sections,
                                                    long tableRow) {
    if (tableRow < 0) return nullptr;
    for (const auto& section : sections) {
        if (tableRow < rowsIn(section)) return &section.arrayOfCardRows[std::size_t(tableRow)];
        tableRow -= rowsIn(section);
    }
    return nullptr;
}

} // namespace

long VQUCardTableViewInternalCard::numberOfRows() const {
    long rows = 0;
    for (const auto& section : arrayOfSections) rows += rowsIn(section);
    return rows;
}

VQUCardTableViewInternalCardRowPtr VQUCardTableViewInternalCard::cardRowFromGlobalTableRowIndex(long tableRow) const {
    const auto* slot = rowSlotAt(arrayOfSections, tableRow);
    return slot ? *slot : nullptr;
}

VQUCardTableViewInternalCardRow* VQUCardTableViewInternalCard::cardRowAtTableRow(long tableRow) const {
    const auto* slot = rowSlotAt(arrayOfSections, tableRow);
    return slot ? slot->get() : nullptr;
}

long VQUCardTableViewInternalCard::globalTableRowIndexFromCardRow(const VQUCardTableViewInternalCardRow& row) const {
    switch (row.cardRowType) {
    case VQUCardTableViewInternalCardRow::Content: {
        // Sections in front of the row, title included, capped at those there are. With a title
        // and sections of 3 and 2 rows, sectionIndex 1 and rowIndex 1 give 1 + 3 + 1 = 5.
        const std::size_t before =
            std::min(arrayOfSections.size(), std::size_t(std::max(0L, row.sectionIndex)) + (hasCardTitleSection ? 1 : 0));
        long table = 0;
        for (std::size_t i = 0; i < before; ++i) table += rowsIn(arrayOfSections[i]);
        return table + row.rowIndex;
    }
    case VQUCardTableViewInternalCardRow::Sponsor: {
        long table = 0;
        for (std::size_t i = 0; i + 1 < arrayOfSections.size(); ++i) table += rowsIn(arrayOfSections[i]);
        return table;
    }
    default: return 0;
    }
}

long VQUCardTableViewInternalCard::globalTableRowIndexFromLocalCardRowIndex(long rowIndex, long cardSectionIndex) const {
    if (arrayOfSections.empty()) return rowIndex;
    const bool title = firstSectionIsTitle();
    long table = title ? 1 : 0;
    const std::size_t first = title ? 1 : 0;
    for (std::size_t i = first; i < arrayOfSections.size() && long(i - first) < cardSectionIndex; ++i) {
        // A closing sponsor section is not counted, so a cardSectionIndex past the end with
        // rowIndex 0 lands just behind the last content row.
        if (arrayOfSections[i].isSponsorSection() && i + 1 == arrayOfSections.size() && hasCardSponsorSection) break;
        table += rowsIn(arrayOfSections[i]);
    }
    return table + rowIndex;
}

VQUCardTableViewInternalCardRowPtr VQUCardTableViewInternalCard::cardRowAt(long cardSectionIndex, long rowIndex) const {
    // Behind a title, content section 0 is slot 1. There -1 would reach the title's slot, hence
    // the separate test of cardSectionIndex below.
    const long index = cardSectionIndex + (firstSectionIsTitle() ? 1 : 0);
    if (cardSectionIndex < 0 || index >= long(arrayOfSections.size()) || rowIndex < 0) return nullptr;
    if (hasCardSponsorSection && index + 1 == long(arrayOfSections.size())) return nullptr; // not a card section
    const auto& rows = arrayOfSections[std::size_t(index)].arrayOfCardRows;
    if (rowIndex >= long(rows.size())) return nullptr;
    return rows[std::size_t(rowIndex)];
}
