/*
 * Enters the card kinds of this directory in one pass: content classes go into the content
 * registry under their own class names, then each controller and strip presenter installs itself.
 */
#include "Classes/cardkinds/sidescrolling/VQUSideScrollingCardKinds.h"

#include "Classes/cardkinds/sidescrolling/VQFPanelContentDataSource.h"
#include "Classes/cardkinds/sidescrolling/VQFPeravoItemsSideScrollingCardContentDataSource.h"
#include "Classes/cardkinds/sidescrolling/VQFVideoCardContentDataSource.h"
#include "Classes/cardkinds/sidescrolling/VQUOfferCardController.h"
#include "Classes/cardkinds/sidescrolling/VQUPanelCardController.h"
#include "Classes/cardkinds/sidescrolling/VQUPeravoItemsSideScrollingCardController.h"
#include "Classes/cardkinds/sidescrolling/VQUSideScrollingCollectionViewExternalLinksPlayablePresenter.h"
#include "Classes/cardkinds/sidescrolling/VQUSideScrollingCollectionViewItemsPresenter.h"
#include "Classes/cardkinds/sidescrolling/VQUVideoCardController.h"
#include "Classes/cardkinds/sidescrolling/VQUVideoTipCardController.h"
#include "Classes/cards/VQFCardContentDataSourceRegistry.h"

namespace {
// T needs a kClassName and a default constructor. The registry receives a maker rather than an
// object, so every call of it yields a separate, empty content object.
template <typename T>
void registerSideScrollingContent() {
    VQFCardContentDataSourceRegistry::registerClass(T::kClassName, [] { return std::make_shared<T>(); });
}
} // namespace

void VQUSideScrollingCardKinds::registerKinds() {
    registerSideScrollingContent<VQFPeravoItemsSideScrollingCardContentDataSource>();
    registerSideScrollingContent<VQFVideoCardContentDataSource>();
    registerSideScrollingContent<VQFPanelContentDataSource>();
    VQUPeravoItemsSideScrollingCardController::install();
    // Strip presenters are found by class name when a card first needs one. A card type whose
    // presenter class is not installed gets none, and its strip then reports zero tiles, so a new
    // presenter kind needs its install call here.
    VQUSideScrollingCollectionViewPeravoItemsPresenter::install();
    VQUSideScrollingCollectionViewItemsPresenter::install();
    VQUSideScrollingCollectionViewExternalLinksPresenter::install();
    VQUSideScrollingCollectionViewExternalLinksPlayablePresenter::install();
    VQUVideoCardController::install();
    VQUVideoTipCardController::install();
    VQUOfferCardController::install();
    VQUPanelCardController::install();
}
