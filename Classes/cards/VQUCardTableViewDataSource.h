#pragma once

#include "Classes/cards/VQFCardIdentifier.h"
#include "Classes/cards/VQUCardAppearanceDescriptor.h"

#include <memory>

class VQUCardTableView;
class VQUCardDataSource;

// The cards of a card table as a whole: how many, who they are, who supplies their rows.
class VQUCardTableViewDataSource {
public:
    virtual ~VQUCardTableViewDataSource() = default;
    // The card's row source; the table holds it weakly.
    virtual std::shared_ptr<VQUCardDataSource>
    cardTableViewDataSourceForCardWithCardIdentifier(VQUCardTableView&, const VQFCardIdentifierPtr& cardIdentifier) = 0;
    virtual VQFCardIdentifierPtr cardTableViewCardIdentifierForCardAtIndex(VQUCardTableView&, long index) = 0;
    virtual long numberOfCardsInCardTableView(VQUCardTableView&) = 0;
    // None: the table's shared default descriptor.
    virtual VQUCardAppearanceDescriptorPtr cardTableViewAppearanceDescriptorForCardWithIdentifier(VQUCardTableView&,
                                                                                                  const VQFCardIdentifierPtr&) {
        return nullptr;
    }
    // True when the card shows what it showed when the table last counted it: its counted rows
    // and their heights then stand.
    virtual bool cardTableViewCardShowsAsBefore(VQUCardTableView&, const VQFCardIdentifierPtr&) { return false; }
};
