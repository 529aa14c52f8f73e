/*
 * Makes the side-scrolling, video, offer and panel cards known to the program. Two content sources
 * are entered in the registry under their class names, and then the controllers and the strip
 * presenters each run their own install(). Nothing is built here beyond the registrations: a
 * content source comes into being when its factory is called.
 */
#include "Classes/cards/VQUSideScrollingCardsInstaller.h"

#include "Classes/cards/VQFCardContentDataSourceRegistry.h"
#include "Classes/cards/VQFPeravoItemsSideScrollingCardContentDataSource.h"
#include "Classes/cards/VQFVideoCardContentDataSource.h"
#include "Classes/cards/VQUOfferCardController.h"
#include "Classes/cards/VQUPanelCardController.h"
#include "Classes/cards/VQUPeravoItemsSideScrollingCardController.h"
#include "Classes/cards/VQUSideScrollingCollectionViewExternalLinksPlayablePresenter.h"
#include "Classes/cards/VQUSideScrollingCollectionViewItemsPresenter.h"
#include "Classes/cards/VQUVideoCardController.h"
#include "Classes/cards/VQUVideoTipCardController.h"

namespace {
// T needs a kClassName and a default constructor. The factory captures nothing and returns a new
// object each time, so cards don't share a source through it.
template <typename T>
void registerSideScrollingContent() {
    VQFCardContentDataSourceRegistry::registerClass(T::kClassName, [] { return std::make_shared<T>(); });
}
} // namespace

void VQUSideScrollingCardsInstaller::install() {
    registerSideScrollingContent<VQFPeravoItemsSideScrollingCardContentDataSource>();
    registerSideScrollingContent<VQFVideoCardContentDataSource>();
    VQUPeravoItemsSideScrollingCardController::install();
    VQUSideScrollingCollectionViewPeravoItemsPresenter::install();
    VQUSideScrollingCollectionViewItemsPresenter::install();
    VQUSideScrollingCollectionViewExternalLinksPresenter::install();
    VQUSideScrollingCollectionViewExternalLinksPlayablePresenter::install();
    VQUVideoCardController::install();
    VQUVideoTipCardController::install();
    VQUOfferCardController::install();
    VQUPanelCardController::install();
}
