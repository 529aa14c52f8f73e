#include "Classes/cards/VQFTableSectionRowCatalog.h"

VQFTableSectionRowCatalog::VQFTableSectionRowCatalog(Identifiers sections) : sectionsArray_(std::move(sections)) {
    for (Identifier section : sectionsArray_) rowsDictionary_[section];
}

void VQFTableSectionRowCatalog::setArrayOfRowIDsForSectionID(Identifiers rows, Identifier sectionID) {
    rowsDictionary_[sectionID] = std::move(rows);
}

void VQFTableSectionRowCatalog::setArrayOfRowIDsForSectionWithIndex(Identifiers rows, long sectionIndex) {
    if (auto section = sectionIDWithSectionIndex(sectionIndex)) setArrayOfRowIDsForSectionID(std::move(rows), *section);
}

std::optional<VQFTableSectionRowCatalog::Identifier> VQFTableSectionRowCatalog::rowIDForSectionID(Identifier sectionID,
                                                                                                  long rowIndex) const {
    auto it = rowsDictionary_.find(sectionID);
    if (it == rowsDictionary_.end() || rowIndex < 0 || rowIndex >= long(it->second.size())) return std::nullopt;
    return it->second[std::size_t(rowIndex)];
}

std::optional<VQFTableSectionRowCatalog::Identifier> VQFTableSectionRowCatalog::rowIDForSectionIndex(long sectionIndex,
                                                                                                     long rowIndex) const {
    auto section = sectionIDWithSectionIndex(sectionIndex);
    return section ? rowIDForSectionID(*section, rowIndex) : std::nullopt;
}

long VQFTableSectionRowCatalog::numberOfRowsForSectionWithID(Identifier sectionID) const {
    auto it = rowsDictionary_.find(sectionID);
    return it == rowsDictionary_.end() ? 0 : long(it->second.size());
}

long VQFTableSectionRowCatalog::numberOfRowsForSectionWithIndex(long sectionIndex) const {
    auto section = sectionIDWithSectionIndex(sectionIndex);
    return section ? numberOfRowsForSectionWithID(*section) : 0;
}

std::optional<VQFTableSectionRowCatalog::Identifier>
VQFTableSectionRowCatalog::sectionIDWithSectionIndex(long sectionIndex) const {
    if (sectionIndex < 0 || sectionIndex >= numberOfSections()) return std::nullopt;
    return sectionsArray_[std::size_t(sectionIndex)];
}
