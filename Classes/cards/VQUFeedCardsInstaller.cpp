/*
 * Fills the tables through which feed cards are put together by name. Content data sources go into
 * a registry under their class names, each with a function that makes one; the card controllers
 * then run their own install step; last, row classes are handed to the list presenter as name and
 * descriptor pairs. All of it happens in one call of install(), so a name looked up earlier finds
 * nothing that this code adds. The sources, controllers and rows are tied together by no more than
 * those names.
 */
#include "Classes/cards/VQUFeedCardsInstaller.h"

#include "Classes/cards/VQFAlbumHeaderCardContentDataSource.h"
#include "Classes/cards/VQFArtistHeaderCardContentDataSource.h"
#include "Classes/cards/VQFArtistTopSongsCardContentDataSource.h"
#include "Classes/cards/VQFBroadcastCardContentDataSource.h"
#include "Classes/cards/VQFCardContentDataSourceRegistry.h"
#include "Classes/cards/VQFCustomCardContentDataSource.h"
#include "Classes/cards/VQFFeedHistoryCardContentDataSource.h"
#include "Classes/cards/VQFFeedPeravoItemCardContentDataSource.h"
#include "Classes/cards/VQFFeedTrackCardContentDataSource.h"
#include "Classes/cards/VQFFeedVideoCardContentDataSource.h"
#include "Classes/cards/VQFMultipleArtistCardContentDataSource.h"
#include "Classes/cards/VQFPremiumRowsContentDataSource.h"
#include "Classes/cards/VQFSocialFeedCardContentDataSource.h"
#include "Classes/cards/VQUBroadcastCardController.h"
#include "Classes/cards/VQUCustomCardController.h"
#include "Classes/cards/VQUDefaultDetailArtistCardRow.h"
#include "Classes/cards/VQUDefaultDetailTrackCardRow.h"
#include "Classes/cards/VQUDefaultDetailVideoCardRow.h"
#include "Classes/cards/VQUFeedHistoryCardController.h"
#include "Classes/cards/VQUFeedPeravoItemCardController.h"
#include "Classes/cards/VQUFeedSocialCardController.h"
#include "Classes/cards/VQUFeedTrackCardController.h"
#include "Classes/cards/VQUFeedVideoCardController.h"
#include "Classes/cards/VQUImageCardController.h"
#include "Classes/cards/VQUItemHeaderInfoCardRow.h"
#include "Classes/cards/VQUListCardPresenter.h"
#include "Classes/cards/VQUPremiumRowGroupCardController.h"
#include "Classes/cards/VQUPrimaryVideoCardRow.h"
#include "Classes/cards/VQURecommendedSongsCardController.h"
#include "Classes/cards/VQUVideoListCardRow.h"
#include "Classes/cards/VQUVideoTipCardRow.h"

namespace {
// T needs a kClassName and a constructor without arguments. Name and factory both come from the
// one type, so an entry cannot pair one class's name with another's objects.
template <typename T>
void registerContent() {
    // The lambda captures nothing and makes a new object at each call, so two cards that ask for
    // the same name do not share a data source through this factory.
    VQFCardContentDataSourceRegistry::registerClass(T::kClassName, [] { return std::make_shared<T>(); });
}
} // namespace

void VQUFeedCardsInstaller::install() {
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
    // Each controller keeps its registration in its own static install(), so this list needs to
    // know the controllers' types but not what they register.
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
    // The descriptor is passed by address. That works because cardRowClass yields an existing
    // object rather than a temporary; a descriptor built on the spot could not be passed this way.
    VQUListCardPresenter::registerRowClass(VQUDefaultDetailArtistCardRow::kClassName,
                                           &cardRowClass<VQUDefaultDetailArtistCardRow>());
    VQUListCardPresenter::registerRowClass(VQUDefaultDetailTrackCardRow::kClassName,
                                           &cardRowClass<VQUDefaultDetailTrackCardRow>());
    VQUListCardPresenter::registerRowClass(VQUDefaultDetailVideoCardRow::kClassName,
                                           &cardRowClass<VQUDefaultDetailVideoCardRow>());
    // The video card's two rows, and the video tip card's row.
    static const VQUCardRowClass primaryVideoRow = [] {
        // This is a copy, so setting the estimate below leaves the descriptor that cardRowClass
        // hands out for this row untouched. The static keeps the copy's address valid after
        // install() returns, and a second install() would pass the same object again.
        VQUCardRowClass rowClass = cardRowClass<VQUPrimaryVideoCardRow>();
        // The function is stored, not its result, so the estimate is worked out whenever it is
        // called instead of being fixed at registration.
        rowClass.currentEstimatedHeight = &VQUPrimaryVideoCardRow::estimatedHeight;
        return rowClass;
    }();
    VQUListCardPresenter::registerRowClass(VQUPrimaryVideoCardRow::kClassName, &primaryVideoRow);
    VQUListCardPresenter::registerRowClass(VQUVideoListCardRow::kClassName, &cardRowClass<VQUVideoListCardRow>());
    VQUListCardPresenter::registerRowClass(VQUVideoTipCardRow::kClassName, &cardRowClass<VQUVideoTipCardRow>());
}
