#pragma once

#include <memory>

// The identity of a card in the card table, compared by object: a card keeps its identifier
// until its page gives it a new one. The card table tells it its index whenever it counts cards.
class VQFCardIdentifier {
public:
    explicit VQFCardIdentifier(long cardID = 0) : cardIndex_(cardID) {}
    static std::shared_ptr<VQFCardIdentifier> initWithCardID(long cardID) { return std::make_shared<VQFCardIdentifier>(cardID); }

    // The card's table section.
    long cardIndex() const { return cardIndex_; }
    void updateCardIndex(long index) { cardIndex_ = index; }

private:
    long cardIndex_;
};

using VQFCardIdentifierPtr = std::shared_ptr<VQFCardIdentifier>;
