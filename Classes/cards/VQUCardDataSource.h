#pragma once

#include "Classes/cards/VQFCardIdentifier.h"
#include "Classes/cards/VQFCardRowIdentifier.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class VQUCardTableView;
struct VQUCardRowClass;

// The rows of one card: its card sections, their rows and the row classes. Every operation
// first takes the card table; optional ones answer none when the card does not give them.
class VQUCardDataSource {
public:
    virtual ~VQUCardDataSource() = default;
    virtual long cardTableViewNumberOfRowsInSection(VQUCardTableView&, long section, std::optional<long> sectionType,
                                                    const VQFCardIdentifierPtr&) = 0;
    // The row class of a content row.
    virtual const VQUCardRowClass* cardTableViewCardRowClassInSection(VQUCardTableView&, long section, long rowIndex,
                                                                      const VQFCardRowIdentifierPtr&,
                                                                      const VQFCardIdentifierPtr&) = 0;
    // None: one card section.
    virtual std::optional<long> cardTableViewNumberOfSectionsInCardWithIdentifier(VQUCardTableView&,
                                                                                  const VQFCardIdentifierPtr&) {
        return std::nullopt;
    }
    // One type per card section, by index; none: every section type is none.
    virtual std::optional<std::vector<long>> cardTableViewSectionTypesInCardWithIdentifier(VQUCardTableView&,
                                                                                           const VQFCardIdentifierPtr&) {
        return std::nullopt;
    }
    // One type per row, by index; asked only of a card that gives section types.
    virtual std::optional<std::vector<long>> cardTableViewRowTypesInSection(VQUCardTableView&, long section,
                                                                            std::optional<long> sectionType,
                                                                            const VQFCardIdentifierPtr&) {
        return std::nullopt;
    }
    // A reuse identifier private to this card; none or empty: the row class's own.
    virtual std::optional<std::string> cardTableViewCardSpecificRowReuseIdentifierInSection(VQUCardTableView&, long section,
                                                                                            long rowIndex,
                                                                                            const VQFCardRowIdentifierPtr&,
                                                                                            const VQFCardIdentifierPtr&) {
        return std::nullopt;
    }
    virtual bool cardTableViewShouldShowSponsorSectionForCardWithIdentifier(VQUCardTableView&, const VQFCardIdentifierPtr&) {
        return false;
    }
    virtual bool cardTableViewShouldShowCardTitleSectionForCardWithIdentiifer(VQUCardTableView&, const VQFCardIdentifierPtr&) {
        return false;
    }
};
