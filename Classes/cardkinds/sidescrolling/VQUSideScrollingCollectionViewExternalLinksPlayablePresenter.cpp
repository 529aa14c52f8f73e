/*
 * Adapts the plain link strip to large playable tiles. Once install has put the maker in the
 * registry, the title and cell overrides run the base step first and then change what differs, so
 * their order matters. Cell registration replaces the base's instead, and the cell class it
 * creates is the one the cell override looks for.
 */
#include "Classes/cardkinds/sidescrolling/VQUSideScrollingCollectionViewExternalLinksPlayablePresenter.h"

#include "Classes/Model/PeravoExternalLink.h"
#include "Classes/cardkinds/sidescrolling/VQFPeravoItemsSideScrollingCardContentDataSource.h"
#include "Classes/cardkinds/sidescrolling/VQUExternalLinkSideScrollingLargeIconPlayableCollectionViewCell.h"
#include "Classes/cards/VQUCardTitleConfiguration.h"
#include "Classes/ui/VQUIAppearanceFontColorClass.h"
#include "platform/ui/CollectionView.h"

void VQUSideScrollingCollectionViewExternalLinksPlayablePresenter::install() {
    registerPresenterClass(kClassName, [](const ContentPtr& content, const ControllerPtr& card, const ViewControllerPtr& page) {
        return std::make_shared<VQUSideScrollingCollectionViewExternalLinksPlayablePresenter>(content, card, page);
    });
}

void VQUSideScrollingCollectionViewExternalLinksPlayablePresenter::configureCardTitle(VQUCardTitleConfiguration& configuration) {
    VQUSideScrollingCollectionViewExternalLinksPresenter::configureCardTitle(configuration);
    configuration.setTitleFont(VQUIAppearanceFontColorClass::font(8, 6));
    auto content = contentDataSource();
    // Has to follow the base call, which sets 2 or 0: with an arrow the final value is 1. Content
    // that is gone counts as wanting the arrow.
    configuration.setAccessoryType(!content || content->showTitleArrow() ? 1 : 0);
}

void VQUSideScrollingCollectionViewExternalLinksPlayablePresenter::registerCollectionViewCellClasses(
    platform::CollectionView& view) {
    view.registerCellFactory(kCellIdentifier, [](platform::Rect frame) {
        return std::make_shared<VQUExternalLinkSideScrollingLargeIconPlayableCollectionViewCell>(frame);
    });
}

void VQUSideScrollingCollectionViewExternalLinksPlayablePresenter::configureCollectionViewCell(
    long index, platform::CollectionViewCell& cell) {
    VQUSideScrollingCollectionViewExternalLinksPresenter::configureCollectionViewCell(index, cell);
    auto* tile = dynamic_cast<VQUExternalLinkSideScrollingLargeIconPlayableCollectionViewCell*>(&cell);
    if (!tile) return;
    auto link = linkAtIndex(index);
    // Set even when there is no link: the base step leaves such a tile as it is, so a reused tile
    // would otherwise keep an earlier link's URL.
    tile->setActionURLString(link ? link->actionURLString() : std::nullopt);
}
