#pragma once

#include <memory>
#include <optional>

// A content row within a card: the type of its card section and its own type, as the card's
// data source named them; either is absent when the source names none.
class VQFCardRowIdentifier {
public:
    VQFCardRowIdentifier(std::optional<long> sectionType = std::nullopt, std::optional<long> rowType = std::nullopt)
        : sectionType_(sectionType), rowType_(rowType) {}
    static std::shared_ptr<VQFCardRowIdentifier> initWithSectionType(std::optional<long> sectionType,
                                                                     std::optional<long> rowType) {
        return std::make_shared<VQFCardRowIdentifier>(sectionType, rowType);
    }

    const std::optional<long>& sectionType() const { return sectionType_; }
    void setSectionType(std::optional<long> type) { sectionType_ = type; }
    const std::optional<long>& rowType() const { return rowType_; }
    void setRowType(std::optional<long> type) { rowType_ = type; }

private:
    std::optional<long> sectionType_;
    std::optional<long> rowType_;
};

using VQFCardRowIdentifierPtr = std::shared_ptr<VQFCardRowIdentifier>;
