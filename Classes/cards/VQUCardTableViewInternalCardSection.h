#pragma once

#include "Classes/cards/VQUCardTableViewInternalCardRow.h"

#include <optional>
#include <vector>

// A title, content or sponsor section of a card in the card table's model.
struct VQUCardTableViewInternalCardSection {
    std::vector<VQUCardTableViewInternalCardRowPtr> arrayOfCardRows;
    std::optional<long> sectionType; // none for title and sponsor sections

    // A title section: exactly one title row.
    bool isTitleSection() const {
        return arrayOfCardRows.size() == 1 && arrayOfCardRows.front()->cardRowType == VQUCardTableViewInternalCardRow::Title;
    }
    bool isSponsorSection() const {
        return arrayOfCardRows.size() == 1 && arrayOfCardRows.front()->cardRowType == VQUCardTableViewInternalCardRow::Sponsor;
    }
};
