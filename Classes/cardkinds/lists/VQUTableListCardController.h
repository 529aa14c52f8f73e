#pragma once

#include "Classes/cardkinds/lists/VQFTableListCardControllerConfiguration.h"
#include "Classes/cards/VQUCardController.h"

#include <memory>
#include <vector>

class VQFDataObjectList;

// The base of cards that show a short list of items from one list, one row class and height
// for all: the kind fills the configuration once and prepares each row; rows, separators, the
// title's show-all action and row logging are answered here. Main thread only.
class VQUTableListCardController : public VQUCardController {
public:
    static constexpr const char* kClassName = "VQUTableListCardController";
    using Items = std::vector<std::shared_ptr<platform::Archivable>>;

    // Subclasses call configure() from their constructor, then set the list.
    explicit VQUTableListCardController(std::shared_ptr<VQFCardContentDataSource> content);
    std::string className() const override { return kClassName; }

    const VQFTableListCardControllerConfiguration& configuration() const { return configuration_; }
    const std::shared_ptr<VQFDataObjectList>& dataObjectList() const { return dataObjectList_; }
    void setDataObjectList(std::shared_ptr<VQFDataObjectList> list);
    const Items& items() const { return items_; }

    bool canBePresented() override { return !items_.empty(); }
    bool shouldShowAll() const { return !configuration_.disableHeader; }
    void showAllList();
    void cardTitleWillAppear() override;

    std::shared_ptr<VQUCardDataSource> cardDataSource() override { return shared_from_this(); }
    VQUCardDelegate* cardDelegate() override { return this; }

    long cardTableViewNumberOfRowsInSection(VQUCardTableView&, long, std::optional<long>, const VQFCardIdentifierPtr&) override;
    const VQUCardRowClass* cardTableViewCardRowClassInSection(VQUCardTableView&, long, long, const VQFCardRowIdentifierPtr&,
                                                              const VQFCardIdentifierPtr&) override;
    std::optional<std::string> cardTableViewCardSpecificRowReuseIdentifierInSection(VQUCardTableView&, long, long,
                                                                                    const VQFCardRowIdentifierPtr&,
                                                                                    const VQFCardIdentifierPtr&) override;
    std::optional<double> cardTableViewHeightForRowInSection(VQUCardTableView&, long, long, Row, double, Card) override;
    bool cardTableViewConfigureCardTitle(VQUCardTableView&, VQUCardTitleConfiguration&, Card) override;
    bool cardTableViewConfigureCardRowSeparator(VQUCardTableView&, VQUCardRowSeparatorConfiguration&, long, long, Row,
                                                Card) override;
    bool cardTableViewConfigureSponsorCardRowSeparator(VQUCardTableView&, VQUCardRowSeparatorConfiguration&, Card) override;
    bool cardTableViewPrepareCardRow(VQUCardTableView&, VQUCardRow&, long, long, Row, Card) override;
    std::optional<bool> cardTableViewShouldHighlightCardTitle(VQUCardTableView&, Card) override;
    bool cardTableViewDidSelectCardTitle(VQUCardTableView&, Card) override;
    bool cardTableViewWillDisplayCardRowInSection(VQUCardTableView&, long, long, Row, Card) override;
    bool cardTableViewDidSelectCardRowInSection(VQUCardTableView&, long, long, Row, Card) override;

protected:
    // Fills the configuration through configureListCardController; the list is not set yet.
    void configure();
    virtual void configureListCardController(VQFTableListCardControllerConfiguration&) {}
    virtual void prepareCardRow(VQUCardRow&, long /*index*/, const std::shared_ptr<platform::Archivable>& /*item*/) {}
    virtual void willDisplayRowAtIndex(long /*index*/, const std::shared_ptr<platform::Archivable>& /*item*/) {}
    std::shared_ptr<PeravoItem> itemAt(long index) const;

private:
    VQFTableListCardControllerConfiguration configuration_;
    std::shared_ptr<VQFDataObjectList> dataObjectList_;
    Items items_;
};
