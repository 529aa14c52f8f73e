/*
 * Fills the two registries from which card pages are built: page builders, keyed by class name, go
 * to VQUPageManager, and the card kinds then register themselves through their own install
 * methods. It keeps no state and builds no page or card itself. It has to run before the first
 * page is requested.
 */
#include "Classes/cardkinds/pages/VQUCardPagesInstaller.h"

#include "Classes/ads/VQUAdViewCardController.h"
#include "Classes/cardkinds/VQUCardKindsWiring.h"
#include "Classes/cardkinds/feed/VQUFeedCardsInstaller.h"
#include "Classes/cardkinds/item/VQUItemCardsInstaller.h"
#include "Classes/cardkinds/lists/VQUListCardController.h"
#include "Classes/cardkinds/pages/VQUAlbumReviewCardController.h"
#include "Classes/cardkinds/pages/VQUArtistBioCardController.h"
#include "Classes/cardkinds/pages/VQUChartDetailListPageViewController.h"
#include "Classes/cardkinds/pages/VQUCustomListPageViewController.h"
#include "Classes/cardkinds/pages/VQUGenericNoTitlePageViewController.h"
#include "Classes/cardkinds/pages/VQUGenericPageViewController.h"
#include "Classes/cardkinds/pages/VQUHomePageViewController.h"
#include "Classes/cardkinds/pages/VQUQuilloCommandsPageViewController.h"
#include "Classes/cardkinds/pages/VQUVersefallCardRow.h"
#include "Classes/cardkinds/pages/VQUWebViewCardController.h"
#include "Classes/cardkinds/playlist/VQUPlaylistCardsInstaller.h"
#include "Classes/cardkinds/sidescrolling/VQUSideScrollingCardsInstaller.h"
#include "Classes/cards/VQUPageManager.h"

void VQUCardPagesInstaller::install() {
    // A builder is a static function that turns a page request into a view controller. A new page
    // type needs a line here, under its own kClassName, to be found by that name.
    VQUPageManager::registerPageBuilder(VQUGenericPageViewController::kClassName, &VQUGenericPageViewController::build);
    VQUPageManager::registerPageBuilder(VQUHomePageViewController::kClassName, &VQUHomePageViewController::build);
    VQUPageManager::registerPageBuilder(VQUCustomListPageViewController::kClassName, &VQUCustomListPageViewController::build);
    VQUPageManager::registerPageBuilder(VQUChartDetailListPageViewController::kClassName,
                                        &VQUChartDetailListPageViewController::build);
    VQUPageManager::registerPageBuilder(VQUGenericNoTitlePageViewController::kClassName,
                                        &VQUGenericNoTitlePageViewController::build);
    VQUPageManager::registerPageBuilder(VQUQuilloCommandsPageViewController::kClassName,
                                        &VQUQuilloCommandsPageViewController::build);
    // The calls from here on cover single controllers first, then whole groups with installers of
    // their own. The biography and album review controllers, for example, register a factory that
    // makes a card from its content data source.
    VQUListCardController::install();
    VQUArtistBioCardController::install();
    VQUAlbumReviewCardController::install();
    VQUWebViewCardController::install();
    VQUAdViewCardController::install();
    VQUVersefallCardRow::install();
    VQUItemCardsInstaller::install();
    VQUFeedCardsInstaller::install();
    VQUSideScrollingCardsInstaller::install();
    VQUPlaylistCardsInstaller::install();
    VQUCardKindsWiring::install();
}
