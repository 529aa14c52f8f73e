/*
 * Connects page classes and card kinds to the registries that create them later. It first hands
 * the page manager a build function for each page class, keyed by that class's own name constant,
 * and then lets each card kind or group of kinds run its own install.
 */
#include "Classes/cards/VQUCardPagesInstaller.h"

#include "Classes/ads/VQUAdViewCardController.h"
#include "Classes/cards/VQUAlbumReviewCardController.h"
#include "Classes/cards/VQUArtistBioCardController.h"
#include "Classes/cards/VQUCardKindsWiring.h"
#include "Classes/cards/VQUChartDetailListPageViewController.h"
#include "Classes/cards/VQUCustomListPageViewController.h"
#include "Classes/cards/VQUFeedCardsInstaller.h"
#include "Classes/cards/VQUGenericNoTitlePageViewController.h"
#include "Classes/cards/VQUGenericPageViewController.h"
#include "Classes/cards/VQUHomePageViewController.h"
#include "Classes/cards/VQUItemCardsInstaller.h"
#include "Classes/cards/VQUListCardController.h"
#include "Classes/cards/VQUPageManager.h"
#include "Classes/cards/VQUPlaylistCardsInstaller.h"
#include "Classes/cards/VQUQuilloCommandsPageViewController.h"
#include "Classes/cards/VQUSideScrollingCardsInstaller.h"
#include "Classes/cards/VQUVersefallCardRow.h"
#include "Classes/cards/VQUWebViewCardController.h"

// Passes only the addresses of the build functions, so no page is made during this call. The key
// comes from the page class itself, which keeps the registered name and the class in step when the
// constant changes.
void VQUCardPagesInstaller::install() {
    VQUPageManager::registerPageBuilder(VQUGenericPageViewController::kClassName, &VQUGenericPageViewController::build);
    VQUPageManager::registerPageBuilder(VQUHomePageViewController::kClassName, &VQUHomePageViewController::build);
    VQUPageManager::registerPageBuilder(VQUCustomListPageViewController::kClassName, &VQUCustomListPageViewController::build);
    VQUPageManager::registerPageBuilder(VQUChartDetailListPageViewController::kClassName,
                                        &VQUChartDetailListPageViewController::build);
    VQUPageManager::registerPageBuilder(VQUGenericNoTitlePageViewController::kClassName,
                                        &VQUGenericNoTitlePageViewController::build);
    VQUPageManager::registerPageBuilder(VQUQuilloCommandsPageViewController::kClassName,
                                        &VQUQuilloCommandsPageViewController::build);
    // From here on each class does its own registration, and this function knows nothing of the
    // names they use. A new kind with an install of its own has to be called from here or from one
    // of the group installers below.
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
