/*
 * Fills the registries through which feed, promotion and item-page cards are created by name.
 * Content classes go in first, then the controllers install themselves, and last come the row
 * classes looked up by name. Nothing is built for a card here: the content registry gets factories
 * and the row registry gets pointers to row descriptions. Those descriptions therefore have to
 * outlive the registration call.
 */
#include "Classes/cardkinds/feed/VQUFeedCardKinds.h"

#include "Classes/cardkinds/feed/VQFBroadcastCardContentDataSource.h"
#include "Classes/cardkinds/feed/VQFCustomCardContentDataSource.h"
#include "Classes/cardkinds/feed/VQFFeedHistoryCardContentDataSource.h"
#include "Classes/cardkinds/feed/VQFFeedPeravoItemCardContentDataSource.h"
#include "Classes/cardkinds/feed/VQFFeedTrackCardContentDataSource.h"
#include "Classes/cardkinds/feed/VQFFeedVideoCardContentDataSource.h"
#include "Classes/cardkinds/feed/VQUBroadcastCardController.h"
#include "Classes/cardkinds/feed/VQUCustomCardController.h"
#include "Classes/cardkinds/feed/VQUFeedHistoryCardController.h"
#include "Classes/cardkinds/feed/VQUFeedPeravoItemCardController.h"
#include "Classes/cardkinds/feed/VQUFeedSocialCardController.h"
#include "Classes/cardkinds/feed/VQUFeedTrackCardController.h"
#include "Classes/cardkinds/feed/VQUFeedVideoCardController.h"
#include "Classes/cardkinds/feed/VQUItemHeaderInfoCardRow.h"
#include "Classes/cardkinds/feed/VQUPremiumRowGroupCardController.h"
#include "Classes/cardkinds/feed/VQUPrimaryVideoCardRow.h"
#include "Classes/cardkinds/feed/VQURecommendedSongsCardController.h"
#include "Classes/cardkinds/feed/VQUVideoListCardRow.h"
#include "Classes/cardkinds/item/VQFAlbumHeaderCardContentDataSource.h"
#include "Classes/cardkinds/item/VQFArtistHeaderCardContentDataSource.h"
#include "Classes/cardkinds/item/VQFArtistTopSongsCardContentDataSource.h"
#include "Classes/cardkinds/item/VQFMultipleArtistCardContentDataSource.h"
#include "Classes/cardkinds/item/VQFSocialFeedCardContentDataSource.h"
#include "Classes/cardkinds/lists/VQUDefaultDetailArtistCardRow.h"
#include "Classes/cardkinds/lists/VQUDefaultDetailTrackCardRow.h"
#include "Classes/cardkinds/lists/VQUDefaultDetailVideoCardRow.h"
#include "Classes/cardkinds/lists/VQUListCardPresenter.h"
#include "Classes/cardkinds/sidescrolling/VQFPremiumRowsContentDataSource.h"
#include "Classes/cardkinds/sidescrolling/VQUImageCardController.h"
#include "Classes/cardkinds/sidescrolling/VQUVideoTipCardRow.h"
#include "Classes/cards/VQFCardContentDataSourceRegistry.h"

namespace {
// Ties a content class to its own kClassName through a factory that makes a new object at each
// call. T needs that constant and a constructor without arguments.
template <typename T>
void registerContent() {
    VQFCardContentDataSourceRegistry::registerClass(T::kClassName, [] { return std::make_shared<T>(); });
}
} // namespace

void VQUFeedCardKinds::registerKinds() {
    // A new content class needs its line in this block as well as a controller that accepts it,
    // because the two are registered apart.
    registerContent<VQFAlbumHeaderCardContentDataSource>();
    registerContent<VQFArtistHeaderCardContentDataSource>();
    registerContent<VQFArtistTopSongsCardContentDataSource>();
    registerContent<VQFBroadcastCardContentDataSource>();
    registerContent<VQFCustomCardContentDataSource>();
    registerContent<VQFFeedHistoryCardContentDataSource>();
    registerContent<VQFFeedPeravoItemCardContentDataSource>();
    registerContent<VQFFeedTrackCardContentDataSource>();
    registerContent<VQFFeedVideoCardContentDataSource>();
    registerContent<VQFMultipleArtistCardContentDataSource>();
    registerContent<VQFPremiumRowsContentDataSource>();
    registerContent<VQFSocialFeedCardContentDataSource>();
    // Each controller registers under its own name. The history controller, for one, adds a
    // factory that returns null when the content is not of its type, so content and controller
    // have to be paired properly.
    VQUFeedHistoryCardController::install();
    VQUFeedSocialCardController::install();
    VQUFeedTrackCardController::install();
    VQUFeedVideoCardController::install();
    VQUFeedPeravoItemCardController::install();
    VQUBroadcastCardController::install();
    VQUCustomCardController::install();
    VQUImageCardController::install();
    VQUPremiumRowGroupCardController::install();
    VQURecommendedSongsCardController::install();
    // The header cards of item pages and the list presenters find their rows by name.
    VQUListCardPresenter::registerRowClass(VQUItemHeaderInfoCardRow::kClassName, &cardRowClass<VQUItemHeaderInfoCardRow>());
    // The row class is passed by address, so it must be a lasting object and not a temporary;
    // cardRowClass returns a reference that can be used this way.
    VQUListCardPresenter::registerRowClass(VQUDefaultDetailArtistCardRow::kClassName,
                                           &cardRowClass<VQUDefaultDetailArtistCardRow>());
    VQUListCardPresenter::registerRowClass(VQUDefaultDetailTrackCardRow::kClassName,
                                           &cardRowClass<VQUDefaultDetailTrackCardRow>());
    VQUListCardPresenter::registerRowClass(VQUDefaultDetailVideoCardRow::kClassName,
                                           &cardRowClass<VQUDefaultDetailVideoCardRow>());
    // The video card's two rows, and the video tip card's row.
    static const VQUCardRowClass primaryVideoRow = [] {
        // This is a copy, so setting the estimated height below changes the description registered
        // here and leaves the shared one from cardRowClass as it was.
        VQUCardRowClass rowClass = cardRowClass<VQUPrimaryVideoCardRow>();
        // The function itself is stored, not its result, so the estimate can be asked for whenever
        // it is needed.
        rowClass.currentEstimatedHeight = &VQUPrimaryVideoCardRow::estimatedHeight;
        return rowClass;
    }();
    // The registry receives a pointer to primaryVideoRow. As a function-local static it stays
    // alive after registerKinds returns; a plain local would leave that pointer dangling.
    VQUListCardPresenter::registerRowClass(VQUPrimaryVideoCardRow::kClassName, &primaryVideoRow);
    VQUListCardPresenter::registerRowClass(VQUVideoListCardRow::kClassName, &cardRowClass<VQUVideoListCardRow>());
    VQUListCardPresenter::registerRowClass(VQUVideoTipCardRow::kClassName, &cardRowClass<VQUVideoTipCardRow>());
}
