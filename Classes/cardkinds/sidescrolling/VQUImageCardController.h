#pragma once

#include "Classes/cards/VQUCardController.h"

#include <memory>

class PeravoExternalLink;

// The image card: one link's picture as wide as the card, its height following the picture's
// proportions, with an optional footer of the card's content texts. Without a link of its own
// the card shows the page's "mast_head" link. A tap opens the link's action URL. Main thread only.
class VQUImageCardController : public VQUCardController {
public:
    static constexpr const char* kClassName = "VQUImageCardController";

    explicit VQUImageCardController(std::shared_ptr<VQFCardContentDataSource> content);
    std::string className() const override { return kClassName; }
    static void install();

    // The content's link, else the page's masthead link.
    std::shared_ptr<PeravoExternalLink> externalLinkInContext();
    // Looked up on the generic page until one is found, then kept.
    std::shared_ptr<PeravoExternalLink> mastHead();
    // The picture's height at this width; 0 without a link.
    double imageHeightInContextForRowWidth(float width);
    void openExternalLink();

    bool canBePresented() override;
    void customizeAppearanceDescriptor(VQUCardAppearanceDescriptor& descriptor) override;
    void cardWillAppear() override;
    void cardTitleWillAppear() override;

    std::shared_ptr<VQUCardDataSource> cardDataSource() override { return shared_from_this(); }
    VQUCardDelegate* cardDelegate() override { return this; }
    std::optional<long> cardTableViewNumberOfSectionsInCardWithIdentifier(VQUCardTableView&,
                                                                          const VQFCardIdentifierPtr&) override {
        return 2;
    }
    long cardTableViewNumberOfRowsInSection(VQUCardTableView&, long section, std::optional<long>,
                                            const VQFCardIdentifierPtr&) override;
    const VQUCardRowClass* cardTableViewCardRowClassInSection(VQUCardTableView&, long, long, const VQFCardRowIdentifierPtr&,
                                                              const VQFCardIdentifierPtr&) override;
    std::optional<double> cardTableViewHeightForRowInSection(VQUCardTableView&, long, long, Row, double, Card) override;
    bool cardTableViewWillDisplayCardRowInSection(VQUCardTableView&, long, long, Row, Card) override;
    bool cardTableViewPrepareCardRow(VQUCardTableView&, VQUCardRow&, long, long, Row, Card) override;
    std::optional<bool> cardTableViewShouldHighlightCardRowInSection(VQUCardTableView&, long, long, Row, Card) override;
    bool cardTableViewDidSelectCardRowInSection(VQUCardTableView&, long, long, Row, Card) override;
    std::optional<bool> cardTableViewShouldHighlightCardTitle(VQUCardTableView&, Card) override { return true; }
    bool cardTableViewDidSelectCardTitle(VQUCardTableView&, Card) override;

private:
    bool hasFooter() const;

    std::shared_ptr<PeravoExternalLink> mastHead_;
};
