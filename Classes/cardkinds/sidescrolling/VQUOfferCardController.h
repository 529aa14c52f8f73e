/*
 * Declares a controller that is its own data source and delegate, so the table's questions about
 * count, class, height and separators come straight back to it. The count and height are
 * constants, while the row's content is looked up from the premium rows when needed.
 */
#pragma once

#include "Classes/cards/VQUCardController.h"

#include <memory>

class PeravoExternalLink;
class VQFPremiumRowsContentDataSource;

// The offer card: one promotional row showing the card's first premium link, opening its action
// URL when tapped. A card without a premium row shows an empty row that does nothing.
// Main thread only.
class VQUOfferCardController : public VQUCardController {
public:
    static constexpr const char* kClassName = "VQUOfferCardController";
    // Applies whatever the length of the texts; nothing is measured.
    static constexpr double kRowHeight = 60;

    explicit VQUOfferCardController(std::shared_ptr<VQFCardContentDataSource> content) : VQUCardController(std::move(content)) {}
    std::string className() const override { return kClassName; }
    static void install();

    std::shared_ptr<VQFPremiumRowsContentDataSource> premiumContent() const;
    std::shared_ptr<PeravoExternalLink> firstPremiumRow() const;

    void cardWillAppear() override;
    // shared_from_this needs an owning shared_ptr, so the controller must be created through one,
    // as install does with make_shared.
    std::shared_ptr<VQUCardDataSource> cardDataSource() override { return shared_from_this(); }
    // A plain pointer that owns nothing: it is valid as long as the controller lives.
    VQUCardDelegate* cardDelegate() override { return this; }
    // Stays 1 even without a premium link, so preparing and tapping the row must handle a null
    // link.
    long cardTableViewNumberOfRowsInSection(VQUCardTableView&, long, std::optional<long>, const VQFCardIdentifierPtr&) override {
        return 1;
    }
    const VQUCardRowClass* cardTableViewCardRowClassInSection(VQUCardTableView&, long, long, const VQFCardRowIdentifierPtr&,
                                                              const VQFCardIdentifierPtr&) override;
    bool cardTableViewConfigureSponsorCardRowSeparator(VQUCardTableView&, VQUCardRowSeparatorConfiguration&, Card) override;
    bool cardTableViewConfigureCardRowSeparator(VQUCardTableView&, VQUCardRowSeparatorConfiguration&, long, long, Row,
                                                Card) override;
    std::optional<double> cardTableViewHeightForRowInSection(VQUCardTableView&, long, long, Row, double, Card) override {
        return kRowHeight;
    }
    bool cardTableViewPrepareCardRow(VQUCardTableView&, VQUCardRow&, long, long, Row, Card) override;
    bool cardTableViewDidSelectCardRowInSection(VQUCardTableView&, long, long, Row, Card) override;

private:
    // Shared by both separator hooks, so the sponsor row and the offer row get the same line.
    static void applyOfferSeparator(VQUCardRowSeparatorConfiguration& separator);
};
