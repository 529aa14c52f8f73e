/*
 * Declares one controller for both custom image layouts, acting as data source and delegate of a
 * card that always has one section with one row. The layout is fixed at construction, while link
 * and variant are looked up in the content when needed.
 */
#pragma once

#include "Classes/cards/VQUCardController.h"

#include <memory>

class PeravoExternalLink;
class VQFCustomCardContentDataSource;

// The custom image cards: one server link as a picture above its texts (type 3) or at their
// right (type 4); a tap opens the link's action URL. Main thread only.
class VQUCustomCardController : public VQUCardController {
public:
    static constexpr const char* kClassName = "VQUCustomCardController";

    explicit VQUCustomCardController(std::shared_ptr<VQFCardContentDataSource> content);
    std::string className() const override { return kClassName; }
    // Registers the factory under kClassName; it accepts only custom card content.
    static void install();

    // 0 picture on top, 1 picture at the right.
    unsigned long customCardType() const { return customCardType_; }
    bool isCenteredNoLineVariant() const;
    // Null when the content is of another kind or has no link.
    std::shared_ptr<PeravoExternalLink> externalLink() const;

    // Needs a controller owned by a shared_ptr, as the factory in install makes it.
    std::shared_ptr<VQUCardDataSource> cardDataSource() override { return shared_from_this(); }
    VQUCardDelegate* cardDelegate() override { return this; }
    std::optional<long> cardTableViewNumberOfSectionsInCardWithIdentifier(VQUCardTableView&,
                                                                          const VQFCardIdentifierPtr&) override {
        return 1;
    }
    long cardTableViewNumberOfRowsInSection(VQUCardTableView&, long, std::optional<long>, const VQFCardIdentifierPtr&) override {
        return 1;
    }
    const VQUCardRowClass* cardTableViewCardRowClassInSection(VQUCardTableView&, long, long, const VQFCardRowIdentifierPtr&,
                                                              const VQFCardIdentifierPtr&) override;
    // With the picture at the right the height depends on the texts and the row width, so it has
    // to be asked for again when either changes.
    std::optional<double> cardTableViewHeightForRowInSection(VQUCardTableView&, long, long, Row, double, Card) override;
    std::optional<bool> cardTableViewShouldHighlightCardRowInSection(VQUCardTableView&, long, long, Row, Card) override;
    bool cardTableViewPrepareCardRow(VQUCardTableView&, VQUCardRow&, long, long, Row, Card) override;
    bool cardTableViewDidSelectCardRowInSection(VQUCardTableView&, long, long, Row, Card) override;
    bool cardTableViewConfigureCardRowSeparator(VQUCardTableView&, VQUCardRowSeparatorConfiguration&, long, long, Row,
                                                Card) override;
    bool cardTableViewConfigureSponsorCardRowSeparator(VQUCardTableView&, VQUCardRowSeparatorConfiguration&, Card) override;

private:
    bool hasAction() const;
    // Overwrites style, inset and colour; the two separator overrides decide whether it is called
    // at all.
    void applySeparator(VQUCardRowSeparatorConfiguration& separator) const;

    // Written only by the constructor, so row class and height cannot disagree about the layout.
    unsigned long customCardType_ = 0;
};
