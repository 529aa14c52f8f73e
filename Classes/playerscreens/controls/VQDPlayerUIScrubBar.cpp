/*
 * Keeps a slider and two time labels in step with the active player, and turns drags into delayed
 * seeks. A repeating timer and the player's notifications both lead to updateFromPlayer, which
 * sets the slider first and then derives the labels from it. A drag step cancels the timer and
 * restarts a one-shot countdown; when that runs out, the timer is started again and the seek is
 * made. A running timer therefore also serves as the sign that outside time changes may move the
 * slider.
 */
#include "Classes/playerscreens/controls/VQDPlayerUIScrubBar.h"

#include "Classes/ui/VQUIAppearanceColorCache.h"
#include "PlayerSDK/VQDPlayerCoordinator.h"
#include "PlayerSDK/VQDPlayerService.h"
#include "platform/system/ApplicationDelegate.h"
#include "platform/ui/Image.h"

#include <climits>
#include <cmath>
#include <cstdio>

namespace {

using ScrubBarAttribute = platform::LayoutConstraint::Attribute;

// The active player's duration and position; zero without one.
std::pair<double, double> scrubBarPlayerTimes() {
    const auto& player = VQDPlayerCoordinator::sharedInstance()->activePlayer();
    if (!player) return {0, 0};
    return {player->playbackDuration(), player->currentPlaybackTime()};
}

} // namespace

std::shared_ptr<VQDPlayerUIScrubBar> VQDPlayerUIScrubBar::initWithFrame(platform::Rect frame) {
    // Setup is a separate step because it calls shared_from_this, which needs a shared_ptr to own
    // the bar already. A bar built through the constructor alone has no observers, constraints or
    // timer.
    auto bar = std::make_shared<VQDPlayerUIScrubBar>(frame);
    bar->setUp();
    return bar;
}

VQDPlayerUIScrubBar::VQDPlayerUIScrubBar(platform::Rect frame)
    : platform::View(frame), thumbImage_(platform::Image::imageNamed("ic_scrub_bar_knob")),
      timeElapsedLabel_(std::make_shared<platform::Label>()), timeRemainingLabel_(std::make_shared<platform::Label>()),
      scrubBar_(std::make_shared<platform::Slider>()) {}

VQDPlayerUIScrubBar::~VQDPlayerUIScrubBar() {
    // The pending seek was scheduled under this pointer as its key, so the same key removes it.
    // Its callback and the timer's hold the bar only weakly.
    platform::RunLoop::main().cancelPerforms(this);
    invalidatePlaybackTimeTimer();
}

void VQDPlayerUIScrubBar::setUp() {
    std::weak_ptr<VQDPlayerUIScrubBar> weak = std::static_pointer_cast<VQDPlayerUIScrubBar>(shared_from_this());
    auto& center = platform::NotificationCenter::defaultCenter();
    auto observe = [&](const char* name, void (VQDPlayerUIScrubBar::*handler)()) {
        // The callback holds the bar weakly, so being registered does not keep it alive, and the
        // locked pointer keeps it alive while the handler runs.
        observers_.emplace_back(center, center.addObserver(name, nullptr, [weak, handler](const platform::Notification&) {
            if (auto self = weak.lock()) (self.get()->*handler)();
        }));
    };
    observe(kVQDActivePlayerTypeChangedNotification, &VQDPlayerUIScrubBar::updateForActivePlayer);
    observe(kVQDPlayerStateChangedNotification, &VQDPlayerUIScrubBar::updateForActivePlayer);
    // A video's time moves with each picture, under its own clock: the bar reads it at the same
    // moments, or it lags the video's clock by up to its refresh interval.
    observers_.emplace_back(center, center.addObserver(kVQDPlayerPlaybackTimeChangedNotification, nullptr,
                                                       [weak](const platform::Notification& note) {
                                                           if (auto self = weak.lock()) self->playbackTimeChanged(note.object);
                                                       }));
    // Stopping the timer here also makes playbackTimeChanged ignore its notifications until the
    // timer is started again.
    observe(platform::UIApplicationWillResignActiveNotification, &VQDPlayerUIScrubBar::invalidatePlaybackTimeTimer);
    observe(platform::UIApplicationDidBecomeActiveNotification, &VQDPlayerUIScrubBar::schedulePlaybackTimeTimer);

    timeElapsedLabel_->setText("0:00");
    timeRemainingLabel_->setText("-0:00");
    auto action = [weak](void (VQDPlayerUIScrubBar::*handler)()) {
        return [weak, handler](platform::Control&) {
            if (auto self = weak.lock()) (self.get()->*handler)();
        };
    };
    scrubBar_->addTarget(this, action(&VQDPlayerUIScrubBar::scrubBarValueChanged), platform::ControlEventValueChanged);
    // Release inside, release outside and cancellation are all reported as the end of a touch, so
    // the host hears of it however the drag finishes.
    scrubBar_->addTarget(this, action(&VQDPlayerUIScrubBar::scrubBarTouchEnded),
                         platform::ControlEventTouchUpInside | platform::ControlEventTouchUpOutside |
                             platform::ControlEventTouchCancel);
    scrubBar_->setThumbImage(thumbImage_, platform::ControlStateNormal);
    scrubBar_->setMaximumTrackTintColor(appearanceColorCache()->colorWithRGBAHex("999999"));
    addSubview(timeElapsedLabel_);
    addSubview(timeRemainingLabel_);
    addSubview(scrubBar_);
    // Comes after the subviews are added, since the constraints tie them to the bar.
    applyLayoutMode();
    schedulePlaybackTimeTimer();
    // Fills the slider and labels now; the timer's first reading comes only after a full interval.
    updateFromPlayer();
}

std::string VQDPlayerUIScrubBar::timeText(double seconds) {
    // The minutes must fit an int before the cast below, since converting an out-of-range,
    // infinite or NaN double is undefined.
    if (!std::isfinite(seconds) || seconds / 60 >= static_cast<double>(INT_MAX) || seconds / 60 <= -static_cast<double>(INT_MAX))
        seconds = 0;
    char text[32];
    // Both parts are cut off, not rounded: 125.9 gives 2 minutes and 5.9 seconds, shown as "2:05".
    std::snprintf(text, sizeof text, "%d:%.2d", static_cast<int>(seconds / 60), static_cast<int>(std::fmod(seconds, 60.0)));
    return text;
}

void VQDPlayerUIScrubBar::setLayoutMode(LayoutMode mode) {
    layoutMode_ = mode;
    applyLayoutMode();
}

void VQDPlayerUIScrubBar::applyLayoutMode() {
    // The previous mode's constraints go first, or they would stay in force beside the new ones.
    // Both lists are unset on the first call.
    if (horizontalConstraints_) platform::removeConstraints(*this, *horizontalConstraints_);
    if (verticalConstraints_) platform::removeConstraints(*this, *verticalConstraints_);
    const platform::LayoutConstraint::Views views{
        {"timeElapsedLabel", timeElapsedLabel_}, {"scrubBar", scrubBar_}, {"timeRemainingLabel", timeRemainingLabel_}};
    auto self = shared_from_this();
    auto centred = [&](const platform::ViewPtr& item) {
        return platform::LayoutConstraint::constraintWithItem(item, ScrubBarAttribute::CenterY, self, ScrubBarAttribute::CenterY,
                                                              1, 0);
    };
    auto formats = [&](std::initializer_list<const char*> list) {
        platform::LayoutConstraint::List out;
        for (const char* format : list) {
            auto made = platform::LayoutConstraint::constraintsWithVisualFormat(format, views);
            out.insert(out.end(), made.begin(), made.end());
        }
        return out;
    };
    platform::LayoutConstraint::List horizontal, vertical;
    switch (layoutMode_) {
    case LayoutMode::allVisible:
        // The slider takes what the labels leave: in a bar 320 wide with two labels of 30, the
        // four gaps use 24 and the slider gets 236.
        horizontal = formats({"|-6-[timeElapsedLabel]-6-[scrubBar]-6-[timeRemainingLabel]-6-|"});
        vertical = {centred(timeElapsedLabel_), centred(timeRemainingLabel_), centred(scrubBar_)};
        break;
    case LayoutMode::labelsInvisible:
        horizontal = formats({"|-6-[scrubBar]-6-|"});
        vertical = {centred(scrubBar_)};
        break;
    case LayoutMode::labelsBelowScrubBar:
        // The slider spans the full width at the top and the labels sit in the bottom corners.
        // Nothing ties the two rows together vertically, so the space between them follows the
        // bar's height.
        horizontal = formats({"|[scrubBar]|", "|-6-[timeElapsedLabel]", "[timeRemainingLabel]-6-|"});
        vertical = formats({"V:|[scrubBar]", "V:[timeElapsedLabel]|", "V:[timeRemainingLabel]|"});
        break;
    }
    // Kept so that the next call can remove exactly these constraints.
    horizontalConstraints_ = horizontal;
    verticalConstraints_ = vertical;
    platform::addConstraints(*this, horizontal);
    platform::addConstraints(*this, vertical);
}

void VQDPlayerUIScrubBar::layoutSubviews() { platform::layoutWithConstraints(*this); }

// Works from the slider's value instead of the player's position, so during a drag the labels show
// the time being aimed at. With a duration of 200 s and a value of 0.25 they read "0:50" and
// "-2:30". New text can change a label's width, hence the layout request.
void VQDPlayerUIScrubBar::updateTimeLabels() {
    const double duration = scrubBarPlayerTimes().first;
    const double elapsed = duration * scrubBar_->value();
    timeElapsedLabel_->setText(timeText(elapsed));
    timeRemainingLabel_->setText("-" + timeText(duration - elapsed));
    setNeedsLayout();
}

void VQDPlayerUIScrubBar::updateFromPlayer() {
    const auto [duration, position] = scrubBarPlayerTimes();
    // A zero duration, which is also what a missing player yields, puts the knob at the start
    // instead of dividing by zero. Otherwise 50 s of 200 s gives 0.25.
    const float value = duration == 0 ? 0.0f : static_cast<float>(position / duration);
    scrubBar_->setValue(value);
    updateTimeLabels();
}

void VQDPlayerUIScrubBar::playbackTimeChanged(const void* sender) {
    // Not while a drag holds the bar, nor in the background: the refresh timer is off then.
    if (!playbackTimeTimer()) return;
    // The null check matters: with no active player the pointer on the right is null too, and a
    // notification without a sender would match it.
    if (sender && sender == VQDPlayerCoordinator::sharedInstance()->activePlayer().get()) updateFromPlayer();
}

void VQDPlayerUIScrubBar::updateForActivePlayer() {
    auto coordinator = VQDPlayerCoordinator::sharedInstance();
    const auto& player = coordinator->activePlayer();
    // With no player there is no service to ask for a colour, so the tint is cleared; the idle
    // state used below then disables the slider.
    scrubBar_->setMinimumTrackTintColor(player ? coordinator->playerServiceOfType(player->type())->progressColor() : nullptr);
    const auto state = player ? player->state() : VQDAudioPlayerStateIdle;
    scrubBar_->setEnabled(state == VQDAudioPlayerStateLoading || state == VQDAudioPlayerStatePlaying ||
                          state == VQDAudioPlayerStatePaused);
}

void VQDPlayerUIScrubBar::willMoveToSuperview(platform::View* newSuperview) {
    // setUp does not set the tint or the enabled state, so a new bar gets them here when it is
    // placed in a view, without waiting for a notification.
    if (newSuperview) updateForActivePlayer();
}

std::shared_ptr<platform::Timer> VQDPlayerUIScrubBar::playbackTimeTimer() const {
    auto timer = playbackTimeTimer_.lock();
    // A timer that still exists but has been cancelled counts as not running.
    return timer && timer->isValid() ? timer : nullptr;
}

void VQDPlayerUIScrubBar::schedulePlaybackTimeTimer() {
    // Any earlier timer is cancelled first, so repeated calls never leave two running.
    invalidatePlaybackTimeTimer();
    std::weak_ptr<VQDPlayerUIScrubBar> weak = std::static_pointer_cast<VQDPlayerUIScrubBar>(shared_from_this());
    // The interval is passed both as the first delay and as the repeat period; the seek countdown
    // passes 0 for the latter and so fires once.
    playbackTimeTimer_ = platform::RunLoop::main().schedule(
        kRefreshInterval,
        [weak] {
            if (auto self = weak.lock()) self->updateFromPlayer();
        },
        kRefreshInterval);
}

void VQDPlayerUIScrubBar::invalidatePlaybackTimeTimer() {
    if (auto timer = playbackTimeTimer_.lock()) timer->cancel();
    playbackTimeTimer_.reset();
}

void VQDPlayerUIScrubBar::scrubBarValueChanged() {
    mainSequence_.checkCalledOnValidSequence();
    if (auto host = delegate(); host && host->respondsToScrubBarValueChanged()) host->scrubBarValueChanged(scrubBar_->value());
    // Each step restarts the countdown: steps at 0, 0.3 and 0.5 s lead to one seek at about 1.1 s.
    // Resting the finger for 0.6 s also commits, even before it is lifted.
    platform::RunLoop::main().cancelPerforms(this);
    // Without this, the next refresh would pull the knob back to the player's current position in
    // the middle of the drag.
    invalidatePlaybackTimeTimer();
    updateTimeLabels();
    std::weak_ptr<VQDPlayerUIScrubBar> weak = std::static_pointer_cast<VQDPlayerUIScrubBar>(shared_from_this());
    platform::RunLoop::main().schedule(
        kCommitDelay,
        [weak] {
            if (auto self = weak.lock()) self->scrubBarDelayedValueChanged();
        },
        0, this);
}

void VQDPlayerUIScrubBar::scrubBarDelayedValueChanged() {
    schedulePlaybackTimeTimer();
    // The slider's fraction is turned back into seconds: 0.25 of 200 s seeks to 50 s. Without a
    // player the seek is skipped, but the host is still told.
    if (const auto& player = VQDPlayerCoordinator::sharedInstance()->activePlayer())
        player->setCurrentPlaybackTime(player->playbackDuration() * scrubBar_->value());
    if (auto host = delegate()) host->scrubBarDelayedValueChanged(scrubBar_->value());
}

void VQDPlayerUIScrubBar::scrubBarTouchEnded() {
    // Only the host is told. The seek does not depend on the touch ending; it waits for the
    // countdown started by the last drag step.
    if (auto host = delegate(); host && host->respondsToScrubBarScrubbingCompleted()) host->scrubBarScrubbingCompleted();
}
