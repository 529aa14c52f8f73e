#pragma once

#include "Classes/cardkinds/sidescrolling/VQUSideScrollingCollectionViewPeravoItemsPresenter.h"

// Strips of page-XML items: each tile shows the item's catalogue item and reports the item's own
// ad when tapped; every tile is 122 x 208.
class VQUSideScrollingCollectionViewItemsPresenter : public VQUSideScrollingCollectionViewPeravoItemsPresenter {
public:
    static constexpr const char* kClassName = "VQUSideScrollingCollectionViewItemsPresenter";

    using VQUSideScrollingCollectionViewPeravoItemsPresenter::VQUSideScrollingCollectionViewPeravoItemsPresenter;
    std::string className() const override { return kClassName; }
    static void install();

    std::string logEventBody() const override { return "card"; }
    std::string logEventTitle() const override { return "card"; }
    std::string logEventFooter() const override { return "card"; }
    std::string logEventViewAll() const override { return "viewAll"; }
    platform::Size cellContentSize() const override { return {122, 208}; }
    std::string logEventBodyForIndex(long index) const override;
    std::shared_ptr<VQFAdTracking> adForIndex(long index) const override;
    std::shared_ptr<PeravoItem> itemForIndex(long index) const override;
};
