/*
 * Declares a fixed-height table row whose content is a single search term, read from the item the
 * base class holds.
 */
#pragma once

#include "Classes/pages/VQUPeravoTableCell.h"

#include <memory>

class PeravoSearchTerm;

// The row of a suggested search term: the term alone, no picture. A tap searches for it.
// Main thread.
class VQUSearchTermTableCell : public VQUPeravoTableCell {
public:
    static constexpr const char* kClassName = "VQUSearchTermTableCell";
    static constexpr double kRowHeight = 40;

    // The reuse identifier is fixed to the class name, so callers cannot choose another.
    explicit VQUSearchTermTableCell(std::weak_ptr<PeravoItemListHost> host) : VQUPeravoTableCell(std::move(host), kClassName) {}
    std::string className() const override { return kClassName; }
    static std::shared_ptr<VQUSearchTermTableCell> initWithItemListHost(std::weak_ptr<PeravoItemListHost> host) {
        return create<VQUSearchTermTableCell>(std::move(host));
    }
    static void registerRowKind() { registerRowKindOf<VQUSearchTermTableCell>(kRowHeight); }

    // Cast from the base class's item on each call; null when there is no item or it is of another
    // kind.
    std::shared_ptr<PeravoSearchTerm> searchTerm() const;
    double preferredHeight() const override { return kRowHeight; }
    void setItem(const std::shared_ptr<PeravoItem>& item) override;
    void handleCellWasPressed(VQUPeravoTableCell& cell) override;
    void doSubviewLayout() override;

protected:
    void setupSubviews() override;
};
