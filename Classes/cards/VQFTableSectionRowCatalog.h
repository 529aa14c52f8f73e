#pragma once

#include <map>
#include <optional>
#include <vector>

// A plain catalogue of table section identifiers, in table order, and the row identifiers of
// each section, as the settings screens lay out their tables. Identifiers are numbers.
class VQFTableSectionRowCatalog {
public:
    using Identifier = long;
    using Identifiers = std::vector<Identifier>;

    // Every section starts with no rows.
    explicit VQFTableSectionRowCatalog(Identifiers sections = {});

    // A section not in the list is accepted, reachable only by identifier.
    void setArrayOfRowIDsForSectionID(Identifiers rows, Identifier sectionID);
    // Nothing for an index outside the sections.
    void setArrayOfRowIDsForSectionWithIndex(Identifiers rows, long sectionIndex);

    // None for a section the catalogue does not hold or a row index outside its rows.
    std::optional<Identifier> rowIDForSectionID(Identifier sectionID, long rowIndex) const;
    std::optional<Identifier> rowIDForSectionIndex(long sectionIndex, long rowIndex) const;
    // 0 for a section the catalogue does not hold.
    long numberOfRowsForSectionWithID(Identifier sectionID) const;
    long numberOfRowsForSectionWithIndex(long sectionIndex) const;
    long numberOfSections() const { return long(sectionsArray_.size()); }
    std::optional<Identifier> sectionIDWithSectionIndex(long sectionIndex) const;
    const Identifiers& arrayOfSectionIDs() const { return sectionsArray_; }

private:
    std::map<Identifier, Identifiers> rowsDictionary_;
    Identifiers sectionsArray_;
};
