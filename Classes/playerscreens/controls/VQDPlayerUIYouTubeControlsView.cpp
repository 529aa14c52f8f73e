/*
 * Gives a YouTube queue entry a controls view that hosts the shared player's video view while that
 * entry is the one playing. There is one video view for all of these controls, so each of them
 * compares its item with the playing one whenever the playing index changes, and the match takes
 * the video view in. The view also shows a lyrics tag while the player is paused, and a tap on it
 * opens the full-screen player.
 */
#include "Classes/playerscreens/controls/VQDPlayerUIYouTubeControlsView.h"

#include "Classes/Model/PeravoTrack.h"
#include "Classes/Model/VQDPlayerServiceType.h"
#include "Classes/playerscreens/controls/VQDPlayerUIGenericControlsView.h"
#include "Classes/playerscreens/controls/VQDPlayerYouTubeControlsViewAnimator.h"
#include "Classes/playerscreens/fullscreen/VQUPlayerFullScreenViewController.h"
#include "Classes/playerscreens/mini/VQDPlayerUI.h"
#include "Classes/playerscreens/mini/VQDPlayerUIFloatyPlayer.h"
#include "Classes/ui/VQUTagPlacement.h"
#include "PlayerSDK/VQDAudioPlayerState.h"
#include "PlayerSDK/VQDPlayerCoordinator.h"
#include "PlayerSDK/VQDPlayerEventLog.h"
#include "PlayerSDK/VQDPlaylistItem.h"
#include "PlayerSDK/VQDYouTubePlayer.h"
#include "PlayerSDK/VQDYouTubePlayerService.h"

std::shared_ptr<VQDPlayerUIYouTubeControlsView> VQDPlayerUIYouTubeControlsView::controlsViewForItemAtIndex(std::int64_t index) {
    const auto& queue = VQDPlayerCoordinator::sharedInstance()->queue();
    // The index is checked while still signed, because a negative one would turn into a huge value
    // when cast to size_t. An absent queue or an index past the end gives null.
    if (!queue || index < 0 || index >= static_cast<std::int64_t>(queue->size())) return nullptr;
    auto view = initWithPlaylistIndex(VQDPlayerServiceTypeYouTube, index, {});
    // The item has to be set before adoptHoverView, which compares it with the playing one to
    // decide whether the video belongs here.
    view->setItem((*queue)[static_cast<std::size_t>(index)]->item());
    view->adoptHoverView();
    return view;
}

void VQDPlayerUIYouTubeControlsView::installMaker() {
    VQDYouTubePlayerService::setVideoControlsViewMaker(
        [](std::int64_t index) -> std::shared_ptr<VQDPlayerUIControlsView> { return controlsViewForItemAtIndex(index); });
}

std::shared_ptr<VQDPlayerUIYouTubeControlsView>
VQDPlayerUIYouTubeControlsView::initWithPlaylistIndex(std::int64_t playerType, std::int64_t index, platform::Rect frame) {
    auto view = std::make_shared<VQDPlayerUIYouTubeControlsView>(frame);
    view->setPlayerType(playerType);
    view->setPlaylistIndex(index);
    // Must wait until the shared_ptr exists, as setUp calls shared_from_this.
    view->setUp();
    return view;
}

VQDPlayerUIYouTubeControlsView::VQDPlayerUIYouTubeControlsView(platform::Rect frame) : VQDPlayerUIControlsView(frame) {}

void VQDPlayerUIYouTubeControlsView::setUp() {
    setBackgroundColor(VQDPlayerUIGenericControlsView::currentUIConfig()->backgroundColor);
    std::weak_ptr<VQDPlayerUIYouTubeControlsView> weak =
        std::static_pointer_cast<VQDPlayerUIYouTubeControlsView>(shared_from_this());
    tapGesture_ = std::make_shared<platform::GestureRecognizer>(platform::GestureKind::Tap);
    // The view holds the recogniser, so a strong reference in its action would keep the two alive
    // in a cycle.
    tapGesture_->setAction([weak](platform::GestureRecognizer& recognizer) {
        if (auto self = weak.lock(); self && recognizer.state() == platform::GestureState::Ended) self->viewTapped();
    });
    addGestureRecognizer(tapGesture_);
    auto& center = platform::NotificationCenter::defaultCenter();
    observers_.emplace_back(
        center, center.addObserver(kVQDPlayerStateChangedNotification, nullptr, [weak](const platform::Notification&) {
            if (auto self = weak.lock()) self->updateLyricsTag();
        }));
    observers_.emplace_back(
        center, center.addObserver(kVQDNowPlayingIndexChangedNotification, nullptr, [weak](const platform::Notification&) {
            if (auto self = weak.lock()) self->adoptHoverView();
        }));
}

void VQDPlayerUIYouTubeControlsView::layoutSubviews() {
    VQDPlayerUIControlsView::layoutSubviews();
    if (ytHoverView_) ytHoverView_->setFrame(bounds());
}

void VQDPlayerUIYouTubeControlsView::adoptHoverView() {
    mainSequence_.checkCalledOnValidSequence();
    auto nowPlaying = VQDPlayerCoordinator::sharedInstance()->nowPlayingItem();
    // No playing item and no item of its own also counts as a match; only one of the two missing
    // does not.
    const bool mine = nowPlaying ? item() && VQDPlayerItemIsSame(nowPlaying->item(), *item()) : !item();
    // While the full-screen player is presented the video view is left where it is, even for the
    // matching entry.
    if (!mine || VQUPlayerFullScreenViewController::isFullScreenPlayerPresented()) return;
    ytHoverView_ = VQDYouTubePlayer::sharedInstance()->playerView();
    // Inserting the shared view here takes it from whichever view held it before. Index 0 puts it
    // behind the other subviews, and its frame is set at once instead of at the next layout pass.
    insertSubview(ytHoverView_, 0);
    ytHoverView_->setFrame(bounds());
}

void VQDPlayerUIYouTubeControlsView::updateLyricsTag() {
    mainSequence_.checkCalledOnValidSequence();
    const auto& player = VQDPlayerCoordinator::sharedInstance()->activePlayer();
    // Any state but paused, or no player at all, takes the tag away.
    if (!player || player->state() != VQDAudioPlayerStatePaused) {
        setTagPlacement(*this, nullptr);
        return;
    }
    // A missing item or an item without a track ends up as absent lyrics, and those are treated
    // like empty ones: no tag is placed.
    auto track = item() ? VQDPlayerItemTrack(*item()) : nullptr;
    const auto& lyrics = track ? track->lyricsFull() : std::nullopt;
    if (!lyrics || lyrics->empty()) return;
    setTagPlacement(*this, VQDPlayerUIGenericControlsView::lyricsTag());
}

void VQDPlayerUIYouTubeControlsView::viewTapped() {
    mainSequence_.checkCalledOnValidSequence();
    VQDPlayerEventLog::logPlayerUIEvent(VQDPlayerUIFloatyPlayer::floatyUIEvent("tap", ""));
    VQDPlayerUI::sharedInstance()->floatyPlayer()->presentFullScreenPlayer();
}

VQDPlayerUIControlsView::Animator VQDPlayerUIYouTubeControlsView::makeTransitionAnimator() {
    // Each call makes a new animator, and the view keeps a reference to the latest one.
    currentAnimator_ = std::make_shared<VQDPlayerYouTubeControlsViewAnimator>(
        std::static_pointer_cast<VQDPlayerUIYouTubeControlsView>(shared_from_this()));
    return currentAnimator_;
}
