#pragma once

#include "Classes/cards/VQUCardController.h"

#include <functional>
#include <memory>
#include <string>

class PeravoExternalLink;
class VQFPremiumRowsContentDataSource;

// The premium-row cards: one or more server links as rows (title, subtitle, optional icon), a
// single link larger than a group's; a tap opens the row's action URL. Main thread only.
class VQUPremiumRowGroupCardController : public VQUCardController {
public:
    static constexpr const char* kClassName = "VQUPremiumRowGroupCardController";
    // The lifetime value logged with a row (value, link ID, action: 1 display, 0 tap); the
    // lifetime counters install it. Until then rows log no value.
    using LifetimeValue = std::function<double(int value, const std::string& identifier, int action)>;
    static void setLifetimeValueProvider(LifetimeValue provider);

    explicit VQUPremiumRowGroupCardController(std::shared_ptr<VQFCardContentDataSource> content)
        : VQUCardController(std::move(content)) {}
    std::string className() const override { return kClassName; }
    static void install();

    std::shared_ptr<VQFPremiumRowsContentDataSource> premiumContent() const;
    bool isSingle() const;
    // "followUs", "rateUs" or "premiumRow", by the link's title.
    static std::string logElementForLink(const PeravoExternalLink& link);

    bool canBePresented() override;
    std::shared_ptr<VQUCardDataSource> cardDataSource() override { return shared_from_this(); }
    VQUCardDelegate* cardDelegate() override { return this; }
    long cardTableViewNumberOfRowsInSection(VQUCardTableView&, long, std::optional<long>, const VQFCardIdentifierPtr&) override;
    const VQUCardRowClass* cardTableViewCardRowClassInSection(VQUCardTableView&, long, long, const VQFCardRowIdentifierPtr&,
                                                              const VQFCardIdentifierPtr&) override;
    std::optional<double> cardTableViewHeightForRowInSection(VQUCardTableView&, long, long, Row, double, Card) override;
    bool cardTableViewPrepareCardRow(VQUCardTableView&, VQUCardRow&, long, long, Row, Card) override;
    bool cardTableViewWillDisplayCardRowInSection(VQUCardTableView&, long, long, Row, Card) override;
    bool cardTableViewDidSelectCardRowInSection(VQUCardTableView&, long, long, Row, Card) override;

private:
    std::shared_ptr<PeravoExternalLink> linkAtRow(long row) const;
    std::optional<platform::Dictionary> valueParameters(const PeravoExternalLink& link, int action) const;
};
