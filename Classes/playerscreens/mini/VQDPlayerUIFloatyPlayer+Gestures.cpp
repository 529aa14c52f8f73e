/*
 * Turns one pan on the floating player into a switch to a neighbouring item, a throw off the
 * bottom or the full-screen player. panGestureFired records the start, fixes the direction on the
 * first change and hands later events to the follow and finish methods of that axis. Horizontal
 * pans share nextPreviousIndex_ and previousNextControlsView_, which beginHorizontalSwitch fills,
 * the drag moves and completeSwitch consumes. initialCenterPoint_ is the resting place to which
 * the finishing steps bring the view back.
 */
#include "Classes/Model/PeravoTrack.h"
#include "Classes/playerscreens/mini/VQDPlayerUIFloatyPlayer.h"
#include "PlayerSDK/VQDPlayerCoordinator.h"
#include "PlayerSDK/VQDPlayerEventLog.h"
#include "PlayerSDK/VQDPlayerItem.h"
#include "PlayerSDK/VQDPlaylistItem.h"
#include "library/VQFoundation/NSDictionary+VQF.h"

namespace {

constexpr double kFloatySwipeDuration = 0.2;
constexpr unsigned kFloatySwipeCurveLinear = 3u << 16;
constexpr double kFloatyFlickSpeed = 100;
constexpr double kFloatyNeighbourStart = 100; // where a neighbour waits, and how far it slides in
constexpr double kFloatyNeighbourGap = 20;

} // namespace

void VQDPlayerUIFloatyPlayer::panGestureFired(UIDirectionalPanGestureRecognizer& recognizer) {
    mainSequence_.checkCalledOnValidSequence();
    // Touches come in the controls view's coordinates; the decision is taken in this view's.
    const auto touch = [&] {
        auto view = recognizer.view();
        return view ? view->convertPointToView(recognizer.locationInView(), this) : recognizer.locationInView();
    };
    switch (recognizer.state()) {
    case platform::GestureState::Began:
        // One recognizer serves gesture after gesture, so the last direction has to be cleared or
        // the next pan would skip the decision below.
        recognizer.direction = PanDirection::undetermined;
        initialCenterPoint_ = center();
        firstPoint_ = touch();
        break;
    case platform::GestureState::Changed:
        switch (recognizer.direction) {
        case PanDirection::undetermined:
            // The first change settles the direction for the whole gesture. directionOfMovement
            // answers right for no movement, so even a change that has not left firstPoint_ starts
            // a horizontal switch.
            recognizer.direction = UIDirectionalPanGestureRecognizer::directionOfMovement(firstPoint_, touch());
            if (recognizer.direction == PanDirection::left || recognizer.direction == PanDirection::right) {
                beginHorizontalSwitch(recognizer.direction);
            } else if (recognizer.direction == PanDirection::up) {
                logSwipe("up");
                presentFullScreenPlayer();
            }
            break;
        case PanDirection::left:
        case PanDirection::right: followHorizontalDrag(recognizer); break;
        case PanDirection::down: followVerticalDrag(recognizer); break;
        case PanDirection::up: break;
        }
        break;
    case platform::GestureState::Ended:
    // A cancelled pan is finished like an ended one. The swipe is logged even when the finish step
    // puts the player back.
    case platform::GestureState::Cancelled:
        if (recognizer.direction == PanDirection::left || recognizer.direction == PanDirection::right) {
            finishHorizontalSwitch(recognizer);
            logSwipe(recognizer.direction == PanDirection::left ? "left" : "right");
        } else if (recognizer.direction == PanDirection::down) {
            finishVerticalDrag(recognizer);
            logSwipe("down");
        }
        break;
    default: break;
    }
}

// Moves the candidate one place: left is forward, right is back. Without LoopModeAll the index may
// leave the queue, to -1 or to its size, and beginHorizontalSwitch takes that as the end of the
// search. With LoopModeAll it wraps: in a queue of 3, left from 2 gives 0 and right from 0 gives
// 2.
void VQDPlayerUIFloatyPlayer::advanceNextPreviousIndex(PanDirection direction) {
    auto coordinator = VQDPlayerCoordinator::sharedInstance();
    if (coordinator->loopMode() != VQDPlayerCoordinator::LoopModeAll) {
        nextPreviousIndex_ += direction == PanDirection::left ? 1 : -1;
        return;
    }
    const auto count = coordinator->queue() ? static_cast<std::int64_t>(coordinator->queue()->size()) : 0;
    if (direction == PanDirection::left) {
        nextPreviousIndex_ = nextPreviousIndex_ + 1 >= count ? 0 : nextPreviousIndex_ + 1;
    } else if (direction == PanDirection::right) {
        nextPreviousIndex_ = nextPreviousIndex_ <= 0 ? count - 1 : nextPreviousIndex_ - 1;
    }
}

// Looks from the playing item in the swipe's direction for the nearest one that yields a controls
// view, skipping those that yield none. A swipe completed without a neighbour stops playback.
void VQDPlayerUIFloatyPlayer::beginHorizontalSwitch(PanDirection direction) {
    auto host = superview();
    if (!host) return;
    auto coordinator = VQDPlayerCoordinator::sharedInstance();
    nextPreviousIndex_ = coordinator->nowPlayingIndex();
    advanceNextPreviousIndex(direction);
    if (!coordinator->queue()) return;
    const auto count = static_cast<std::int64_t>(coordinator->queue()->size());
    // Wrapping around, every position is looked at once at most.
    for (std::int64_t looked = 0; looked < count; ++looked) {
        if (nextPreviousIndex_ < 0 || nextPreviousIndex_ >= count) return;
        if (auto neighbour = coordinator->controlsViewForItemAtIndex(nextPreviousIndex_, nullptr)) {
            previousNextControlsView_ = neighbour;
            neighbour->setFrame({kFloatyNeighbourStart, frame().minY(), frame().width(), frame().height()});
            host->addSubview(neighbour);
            return;
        }
        advanceNextPreviousIndex(direction);
    }
}

void VQDPlayerUIFloatyPlayer::followHorizontalDrag(UIDirectionalPanGestureRecognizer& recognizer) {
    auto host = superview();
    if (!host) return;
    const double w = bounds().width(), hostWidth = host->bounds().width();
    setCenter({center().x + recognizer.translationInView().x, center().y});
    // Zeroing the translation makes each call add only the movement since the last one; without it
    // earlier movement would be added again.
    recognizer.setTranslation({0, 0});
    const bool left = recognizer.direction == PanDirection::left;
    // Opacity falls in a straight line from 1 at the resting centre to 0 at `far`. With a host 400
    // wide, a player 200 wide and a resting x of 300, a left drag to 200 gives 1 - (-100 / -200) =
    // 0.5, and a right drag to 350 gives 1 - 50 / 100 = 0.5.
    const double far = left ? w / 2 : hostWidth;
    setAlpha(1 - (center().x - initialCenterPoint_.x) / (far - initialCenterPoint_.x));
    auto neighbour = previousNextControlsView_;
    if (!neighbour) return;
    const double nw = neighbour->frame().width(), x = center().x;
    double neighbourX;
    // Going left, the neighbour trails the player by the gap until it sits flush with the host's
    // right edge. With a host of 400 and both widths 200, x = 250 puts its centre at 470, so its
    // left edge is at 370, 20 past the player's right edge; from x = 80 down it stays at 300.
    if (left) {
        if (x < hostWidth - (nw + kFloatyNeighbourGap + nw / 2))
            neighbourX = hostWidth - nw / 2;
        else if (x >= hostWidth - nw / 2)
            neighbourX = hostWidth + nw / 2;
        else
            neighbourX = x + kFloatyNeighbourGap + w;
    } else if (x < hostWidth - w / 2) {
        neighbourX = -nw / 2;
    } else {
        // Once the player starts to leave on the right, the neighbour comes in from the left. With
        // the same sizes x = 300 gives -100, wholly outside, x = 350 gives 0 and x = 400 gives
        // 100.
        neighbourX = -nw / 2 + (kFloatyNeighbourStart + nw / 2) * (x - (hostWidth - w / 2)) / (w / 2);
    }
    neighbour->setCenter({neighbourX, neighbour->center().y});
}

void VQDPlayerUIFloatyPlayer::finishHorizontalSwitch(UIDirectionalPanGestureRecognizer& recognizer) {
    auto host = superview();
    if (!host) return;
    const double v = recognizer.velocityInView().x, hostWidth = host->bounds().width(), w = bounds().width();
    const bool left = recognizer.direction == PanDirection::left;
    // Either a flick in the pan's own direction or enough distance completes the switch. In a host
    // 400 wide a left pan must bring the centre to 200 or less, a right pan to 380 or more.
    const bool complete = left ? (v < -kFloatyFlickSpeed || center().x <= hostWidth * 0.5)
                               : (v > kFloatyFlickSpeed || center().x >= hostWidth - kFloatyNeighbourGap);
    std::weak_ptr<VQDPlayerUIFloatyPlayer> weak = std::static_pointer_cast<VQDPlayerUIFloatyPlayer>(shared_from_this());
    auto neighbour = previousNextControlsView_;
    if (complete) {
        platform::View::animateWithDuration(
            kFloatySwipeDuration, 0, kFloatySwipeCurveLinear,
            [&] {
                auto f = frame();
                f.origin.x = left ? -w : hostWidth;
                setFrame(f);
                setAlpha(0);
                if (!neighbour) return;
                neighbour->setAlpha(1);
                auto n = neighbour->frame();
                n.origin.x = hostWidth - n.width();
                neighbour->setFrame(n);
            },
            [weak, direction = recognizer.direction](bool) {
                if (auto self = weak.lock()) self->completeSwitch(direction);
            });
        return;
    }
    platform::View::animateWithDuration(
        kFloatySwipeDuration, 0, 0,
        [&] {
            setCenter(initialCenterPoint_);
            setAlpha(1);
            if (!neighbour) return;
            auto n = neighbour->frame();
            n.origin.x = -n.width();
            neighbour->setFrame(n);
        },
        [weak, neighbour](bool) {
            if (neighbour) neighbour->removeFromSuperview();
            // Clears the neighbour only if it is still this one, so a pan begun during the
            // animation keeps its own.
            if (auto self = weak.lock(); self && self->previousNextControlsView_ == neighbour)
                self->previousNextControlsView_.reset();
        });
}

void VQDPlayerUIFloatyPlayer::completeSwitch(PanDirection direction) {
    // The player is transparent here, after the animation's setAlpha(0), so it can jump back to
    // its resting place unseen while the controls are exchanged.
    setCenter(initialCenterPoint_);
    if (currentControlsView_) currentControlsView_->removeFromSuperview();
    currentControlsView_.reset();
    setUserInteractionEnabled(false);
    auto coordinator = VQDPlayerCoordinator::sharedInstance();
    auto neighbour = std::move(previousNextControlsView_);
    if (!neighbour) {
        // Nothing playable that way: the player goes, and stays hidden once the queue stops.
        coordinator->stopWithCompletionBlock(nullptr);
        return;
    }
    neighbour->setFrame(bounds());
    addSubview(neighbour);
    // Set before playItemAtIndex, because nowPlayingIndexChanged compares the playing item with
    // this view and keeps it when item, index and player type agree, instead of building another.
    currentControlsView_ = neighbour;
    setUserInteractionEnabled(true);
    neighbour->addGestureRecognizer(panGesture_);
    coordinator->playItemAtIndex(nextPreviousIndex_, nullptr);
    countDismissalTry(direction);
    setAlpha(1);
}

void VQDPlayerUIFloatyPlayer::followVerticalDrag(UIDirectionalPanGestureRecognizer& recognizer) {
    auto host = superview();
    if (!host) return;
    setCenter({center().x, center().y + recognizer.translationInView().y});
    recognizer.setTranslation({0, 0});
    // Fades towards the host's bottom edge: with a height of 800 and a resting y of 700, a centre
    // at 750 gives 0.5.
    setAlpha(1 - (center().y - initialCenterPoint_.y) / (host->bounds().height() - initialCenterPoint_.y));
}

void VQDPlayerUIFloatyPlayer::finishVerticalDrag(UIDirectionalPanGestureRecognizer& recognizer) {
    auto host = superview();
    if (!host) return;
    const double hostHeight = host->bounds().height();
    std::weak_ptr<VQDPlayerUIFloatyPlayer> weak = std::static_pointer_cast<VQDPlayerUIFloatyPlayer>(shared_from_this());
    // A downward flick or half the way to the bottom edge dismisses; with the same numbers half
    // the way is (800 + 700) / 2 = 750.
    if (recognizer.velocityInView().y > kFloatyFlickSpeed || center().y >= (hostHeight + initialCenterPoint_.y) / 2) {
        platform::View::animateWithDuration(
            kFloatySwipeDuration, 0, kFloatySwipeCurveLinear,
            [&] {
                auto f = frame();
                f.origin.y = hostHeight;
                setFrame(f);
                setAlpha(0);
            },
            [weak](bool) {
                if (auto self = weak.lock()) self->dismissAfterThrow();
            });
        return;
    }
    platform::View::animateWithDuration(kFloatySwipeDuration, 0, 0, [&] {
        setCenter(initialCenterPoint_);
        setAlpha(1);
    });
}

void VQDPlayerUIFloatyPlayer::dismissAfterThrow() {
    setCenter(initialCenterPoint_);
    if (currentControlsView_) currentControlsView_->removeFromSuperview();
    currentControlsView_.reset();
    setUserInteractionEnabled(false);
    // The dismissal is announced from the stop's completion, so observers do not hear of it before
    // the coordinator has called back.
    VQDPlayerCoordinator::sharedInstance()->stopWithCompletionBlock(
        [] { platform::NotificationCenter::defaultCenter().post(floatyPlayerDismissedNotification); });
}

VQDPlayerEventLog::PlayerUIEvent VQDPlayerUIFloatyPlayer::floatyUIEvent(std::string impression, std::string extraParams) {
    auto coordinator = VQDPlayerCoordinator::sharedInstance();
    VQDPlayerEventLog::PlayerUIEvent event;
    if (auto nowPlaying = coordinator->nowPlayingItem())
        if (auto track = VQDPlayerItemTrack(nowPlaying->item()); track && track->trackId()) event.vqTrackId = *track->trackId();
    auto delegate = coordinator->delegate();
    event.screenName = delegate ? delegate->screenNameForLogging().value_or("") : "";
    event.pageName = event.screenName;
    event.playerScreen = "floaty";
    event.playerUIElement = "floaty";
    event.impression = std::move(impression);
    event.extraParams = std::move(extraParams);
    return event;
}

void VQDPlayerUIFloatyPlayer::logSwipe(const char* interaction) {
    VQDPlayerEventLog::logPlayerUIEvent(
        floatyUIEvent("swipe", loggingCompatibleString({{"interaction", platform::Value(std::string(interaction))}})));
}
