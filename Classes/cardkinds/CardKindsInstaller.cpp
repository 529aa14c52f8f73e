/*
 * Registers the page builders, lets each family of cards install itself, then connects families
 * that do not know each other. The connection is made of function pointers, lambdas and one shared
 * row class handed to the list presenter, the top song presenter, the feed history card and the
 * premium card. Later, when one of them fills a track row, its call lands in the helpers here,
 * which update the row and give it a forwarder. Taps then travel from the row through the
 * forwarder to the presenter or card, if it still lives.
 */
#include "Classes/cardkinds/CardKindsInstaller.h"

#include "Classes/Model/PeravoItem.h"
#include "Classes/ads/VQUAdViewCardController.h"
#include "Classes/analytics/LifeTimeValueManager.h"
#include "Classes/cardkinds/feed/VQUFeedCardKinds.h"
#include "Classes/cardkinds/feed/VQUFeedHistoryCardController.h"
#include "Classes/cardkinds/feed/VQUPremiumRowGroupCardController.h"
#include "Classes/cardkinds/item/VQUItemCardKinds.h"
#include "Classes/cardkinds/item/VQUTrackWithPreviewCardRow.h"
#include "Classes/cardkinds/lists/VQUListCardController.h"
#include "Classes/cardkinds/lists/VQUListCardPresenter.h"
#include "Classes/cardkinds/lists/VQUTopSongListPresenter.h"
#include "Classes/cardkinds/lists/VQUTrackRowUpdate.h"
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
#include "Classes/cardkinds/playlist/VQUPlaylistCardKinds.h"
#include "Classes/cardkinds/sidescrolling/VQUSideScrollingCardKinds.h"
#include "Classes/cards/VQFCardContentDataSource.h"
#include "Classes/cards/VQUPageManager.h"

#include <functional>

namespace {

// Both ways of filling a row use this one key, so the forwarder has the same slot on the row
// whether a list or the history set it.
constexpr const char* kRowDelegateKey = "VQUTrackWithPreviewCardRowDelegate";

// The row holds its delegate weakly: this forwarder lives on the row and reaches the card or
// presenter weakly, so a reused row never keeps an old card alive.
class TrackRowDelegateForwarder : public VQUTrackWithPreviewCardRowDelegate {
public:
    // The two members serve different users: a history row fills this one and a list row fills
    // presenter. The calls that belong to the member left empty do nothing.
    std::function<void()> didSelectPreview;
    std::weak_ptr<VQUTopSongListPresenter> presenter;

    void trackWithPreviewCardRowDidSelectPreview(VQUTrackWithPreviewCardRow&) override {
        // Calling an empty std::function throws, and list rows leave it empty, hence the test.
        if (didSelectPreview) didSelectPreview();
    }
    void willDisplayBuyButtonOfTrack(const std::shared_ptr<PeravoTrack>& track, long index) override {
        // The lock keeps the presenter alive until the call returns; once it has gone, the event
        // is dropped.
        if (auto owner = presenter.lock()) owner->willDisplayBuyButtonOfTrack(track, index);
    }
    void tappedBuyButtonOfTrack(const std::shared_ptr<PeravoTrack>& track, long index) override {
        if (auto owner = presenter.lock()) owner->tappedBuyButtonOfTrack(track, index);
    }
};

// The attached object is the owner and the delegate is only a weak link. Without the first call
// the forwarder would die when its last strong pointer goes, and taps on the row would reach
// nobody.
void setForwarder(VQUTrackWithPreviewCardRow& row, std::shared_ptr<TrackRowDelegateForwarder> forwarder) {
    row.setAttachedObject(kRowDelegateKey, forwarder);
    row.setDelegate(forwarder);
}

// Installed as the updater for track rows, so it receives the general row type and must find out
// for itself whether the row is a track row. Other rows are left untouched.
void applyTrackRowUpdate(VQUCardRow& row, const VQUTrackRowUpdate& update) {
    auto* trackRow = dynamic_cast<VQUTrackWithPreviewCardRow*>(&row);
    if (!trackRow) return;
    // A forwarder is made only for a presenter that is still alive; the texts and values below are
    // set either way.
    if (auto presenter = update.delegate.lock()) {
        auto forwarder = std::make_shared<TrackRowDelegateForwarder>();
        forwarder->presenter = presenter;
        setForwarder(*trackRow, std::move(forwarder));
    }
    // A missing showBuy counts as false, so the buy button has to be asked for. The style is a
    // plain number in the update and is cast to the row's unsigned type.
    trackRow->updateWithTrack(update.track, update.index, std::optional(update.completePlaylist), update.playlistName,
                              static_cast<unsigned long>(update.style), update.showBuy.value_or(false));
    trackRow->setCardName(update.cardName);
}

// A song search of the feed history: style 4 with the search's date, its preview a sponsored tap.
void prepareHistoryTrackRow(VQUCardRow& row, const std::shared_ptr<PeravoQuery>& query, VQUFeedHistoryCardController& card,
                            long index) {
    // As in applyTrackRowUpdate, a row of another type is left as it is, before a forwarder is
    // made.
    auto* trackRow = dynamic_cast<VQUTrackWithPreviewCardRow*>(&row);
    if (!trackRow) return;
    auto forwarder = std::make_shared<TrackRowDelegateForwarder>();
    // The row ends up owning this closure, so a strong pointer would keep the card alive for as
    // long as the row has the forwarder. The card must be owned by a shared_ptr here, or
    // shared_from_this throws.
    std::weak_ptr<VQUCardController> weakCard = card.shared_from_this();
    forwarder->didSelectPreview = [weakCard] {
        if (auto owner = weakCard.lock()) owner->logSponsorshipTap();
    };
    setForwarder(*trackRow, std::move(forwarder));
    const auto content = card.contentDataSource();
    // A card without content passes no title, the same as content whose title is absent.
    trackRow->updateWithQuery(query, content ? content->title() : std::nullopt, index, 4, true);
    trackRow->setCardName(card.logGAEventCardName());
}

// Joins the card kinds built apart: the rows one kind makes to the cards and presenters of
// others that show them, and the buy and premium taps to the lifetime values.
void joinCardKinds() {
    // The list presenter and the history card get the address of the same row class, so both mean
    // one kind of row. They are given a pointer and not a copy, so the object must outlive their
    // use of it.
    const VQUCardRowClass& trackRow = cardRowClass<VQUTrackWithPreviewCardRow>();
    VQUListCardPresenter::registerRowClass(VQUTrackWithPreviewCardRow::kClassName, &trackRow);
    VQUTrackRowUpdate::installUpdater(&applyTrackRowUpdate);
    VQUFeedHistoryCardController::setTrackRowHooks({&trackRow, &prepareHistoryTrackRow});

    // The presenter deals in plain ints and the casts to the manager's enums happen here, which
    // keeps the manager out of its interface. The casts check nothing, so callers must pass values
    // of those enums. The result type is optional, yet this source gives a value whenever it
    // returns.
    VQUTopSongListPresenter::setLifetimeValueSource(
        [](int type, const std::string& identifier, int action) -> std::optional<double> {
            return double(LifeTimeValueManager::sharedInstance()->LTValue(LifeTimeValueManager::LTVType(type), identifier,
                                                                          LifeTimeValueManager::LTVAction(action)));
        });
    // Same lookup for the premium card, whose first number is also cast to LTVType. The manager is
    // fetched at each call and not captured, so installing does not touch it.
    VQUPremiumRowGroupCardController::setLifetimeValueProvider([](int value, const std::string& identifier, int action) {
        return double(LifeTimeValueManager::sharedInstance()->LTValue(LifeTimeValueManager::LTVType(value), identifier,
                                                                      LifeTimeValueManager::LTVAction(action)));
    });
}

} // namespace

// Must run before a page is built by class name, since the builders are found under the names
// given here. Only the functions are stored; no page is made during the install.
void CardKindsInstaller::install() {
    VQUPageManager::registerPageBuilder(VQUGenericPageViewController::kClassName, &VQUGenericPageViewController::build);
    VQUPageManager::registerPageBuilder(VQUHomePageViewController::kClassName, &VQUHomePageViewController::build);
    VQUPageManager::registerPageBuilder(VQUCustomListPageViewController::kClassName, &VQUCustomListPageViewController::build);
    VQUPageManager::registerPageBuilder(VQUChartDetailListPageViewController::kClassName,
                                        &VQUChartDetailListPageViewController::build);
    VQUPageManager::registerPageBuilder(VQUGenericNoTitlePageViewController::kClassName,
                                        &VQUGenericNoTitlePageViewController::build);
    VQUPageManager::registerPageBuilder(VQUQuilloCommandsPageViewController::kClassName,
                                        &VQUQuilloCommandsPageViewController::build);
    // From here each kind installs itself, the single cards first and then the families that
    // register several kinds in one call.
    VQUListCardController::install();
    VQUArtistBioCardController::install();
    VQUAlbumReviewCardController::install();
    VQUWebViewCardController::install();
    VQUAdViewCardController::install();
    VQUVersefallCardRow::install();
    VQUItemCardKinds::registerKinds();
    VQUFeedCardKinds::registerKinds();
    VQUSideScrollingCardKinds::registerKinds();
    VQUPlaylistCardKinds::registerKinds();
    // Runs last, so the row class, updater and value sources set in it are the ones in place when
    // the install returns.
    joinCardKinds();
}
