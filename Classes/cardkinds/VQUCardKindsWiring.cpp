/*
 * Hands the track row and the lifetime values to the cards and presenters that need them. install
 * stores callbacks and a row class with each user; afterwards the work happens when those users
 * call back. A list update reaches applyTrackRowUpdate and a history search reaches
 * prepareHistoryTrackRow, and both leave a forwarder on the row that passes its events on. The
 * rows, presenters and cards stay free to die in their own order, because the links back to them
 * are weak.
 */
#include "Classes/cardkinds/VQUCardKindsWiring.h"

#include "Classes/Model/PeravoItem.h"
#include "Classes/analytics/LifeTimeValueManager.h"
#include "Classes/cardkinds/feed/VQUFeedHistoryCardController.h"
#include "Classes/cardkinds/feed/VQUPremiumRowGroupCardController.h"
#include "Classes/cardkinds/item/VQUTrackWithPreviewCardRow.h"
#include "Classes/cardkinds/lists/VQUListCardPresenter.h"
#include "Classes/cardkinds/lists/VQUTopSongListPresenter.h"
#include "Classes/cardkinds/lists/VQUTrackRowUpdate.h"
#include "Classes/cards/VQFCardContentDataSource.h"

#include <functional>

namespace {

// Names the slot on the row that holds the forwarder, the same for list and history rows.
constexpr const char* kRowDelegateKey = "VQUTrackWithPreviewCardRowDelegate";

// The row holds its delegate weakly: this forwarder lives on the row and reaches the card or
// presenter weakly, so a reused row never keeps an old card alive.
class TrackRowDelegateForwarder : public VQUTrackWithPreviewCardRowDelegate {
public:
    std::function<void()> didSelectPreview;
    // Set for list rows only. On a history row it stays empty, lock gives null, and the two buy
    // button calls below do nothing.
    std::weak_ptr<VQUTopSongListPresenter> presenter;

    void trackWithPreviewCardRowDidSelectPreview(VQUTrackWithPreviewCardRow&) override {
        // Empty on list rows, where a call without this test would throw.
        if (didSelectPreview) didSelectPreview();
    }
    void willDisplayBuyButtonOfTrack(const std::shared_ptr<PeravoTrack>& track, long index) override {
        if (auto owner = presenter.lock()) owner->willDisplayBuyButtonOfTrack(track, index);
    }
    void tappedBuyButtonOfTrack(const std::shared_ptr<PeravoTrack>& track, long index) override {
        if (auto owner = presenter.lock()) owner->tappedBuyButtonOfTrack(track, index);
    }
};

// Two links to one object: the attachment owns the forwarder, the delegate only points at it.
// Dropping the attachment would leave the row with an expired delegate.
void setForwarder(VQUTrackWithPreviewCardRow& row, std::shared_ptr<TrackRowDelegateForwarder> forwarder) {
    row.setAttachedObject(kRowDelegateKey, forwarder);
    row.setDelegate(forwarder);
}

void applyTrackRowUpdate(VQUCardRow& row, const VQUTrackRowUpdate& update) {
    auto* trackRow = dynamic_cast<VQUTrackWithPreviewCardRow*>(&row);
    // The updater can be given other kinds of row; those fail the cast and are passed over.
    if (!trackRow) return;
    if (auto presenter = update.delegate.lock()) {
        auto forwarder = std::make_shared<TrackRowDelegateForwarder>();
        forwarder->presenter = presenter;
        setForwarder(*trackRow, std::move(forwarder));
    }
    // An update that says nothing about the buy button, with showBuy empty, hides it by passing
    // false.
    trackRow->updateWithTrack(update.track, update.index, std::optional(update.completePlaylist), update.playlistName,
                              static_cast<unsigned long>(update.style), update.showBuy.value_or(false));
    trackRow->setCardName(update.cardName);
}

// A song search of the feed history: style 4 with the search's date, its preview a sponsored tap.
void prepareHistoryTrackRow(VQUCardRow& row, const std::shared_ptr<PeravoQuery>& query, VQUFeedHistoryCardController& card,
                            long index) {
    auto* trackRow = dynamic_cast<VQUTrackWithPreviewCardRow*>(&row);
    if (!trackRow) return;
    auto forwarder = std::make_shared<TrackRowDelegateForwarder>();
    // Held weakly because the row will own the closure; a tap after the card has gone finds null
    // and logs nothing.
    std::weak_ptr<VQUCardController> weakCard = card.shared_from_this();
    forwarder->didSelectPreview = [weakCard] {
        if (auto owner = weakCard.lock()) owner->logSponsorshipTap();
    };
    setForwarder(*trackRow, std::move(forwarder));
    const auto content = card.contentDataSource();
    // The content may be null, and the row is then given no title instead of a read through a null
    // pointer.
    trackRow->updateWithQuery(query, content ? content->title() : std::nullopt, index, 4, true);
    trackRow->setCardName(card.logGAEventCardName());
}

} // namespace

void VQUCardKindsWiring::install() {
    // One row class serves both users below, each of which receives its address.
    const VQUCardRowClass& trackRow = cardRowClass<VQUTrackWithPreviewCardRow>();
    VQUListCardPresenter::registerRowClass(VQUTrackWithPreviewCardRow::kClassName, &trackRow);
    VQUTrackRowUpdate::installUpdater(&applyTrackRowUpdate);
    VQUFeedHistoryCardController::setTrackRowHooks({&trackRow, &prepareHistoryTrackRow});

    // Turns the presenter's ints into the manager's enums without a range check, so the numbers
    // passed in must be enumerator values.
    VQUTopSongListPresenter::setLifetimeValueSource(
        [](int type, const std::string& identifier, int action) -> std::optional<double> {
            return double(LifeTimeValueManager::sharedInstance()->LTValue(LifeTimeValueManager::LTVType(type), identifier,
                                                                          LifeTimeValueManager::LTVAction(action)));
        });
    // The manager is asked anew at each call, so the premium card gets the value as it stands
    // then, not as it was at install.
    VQUPremiumRowGroupCardController::setLifetimeValueProvider([](int value, const std::string& identifier, int action) {
        return double(LifeTimeValueManager::sharedInstance()->LTValue(LifeTimeValueManager::LTVType(value), identifier,
                                                                      LifeTimeValueManager::LTVAction(action)));
    });
}
